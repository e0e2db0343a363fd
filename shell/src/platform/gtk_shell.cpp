#include "platform/gtk_shell.hpp"

#include <gtk/gtk.h>
#include <malloc.h>
#include <webkit2/webkit2.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/identity.hpp"
#include "commands/bridge_message.hpp"
#include "commands/command_queue.hpp"
#include "platform/bridge_script.hpp"
#include "platform/gtk_page_exits.hpp"
#include "web/csp.hpp"
#include "web/navigation.hpp"
#include "web/rendering.hpp"

namespace lumaro {
namespace {

constexpr const char* app_scheme = "lumaro";
// The page's origin. Stored data is keyed by it: it must never change.
constexpr std::string_view app_origin = "lumaro://app";
#ifdef LUMARO_DEV_SERVER
constexpr bool dev_server = true;
#else
constexpr bool dev_server = false;
#endif

std::string page_origin() { return dev_server ? std::string(csp::dev_server_origin) : std::string(app_origin); }

std::string random_nonce() {
  std::random_device random;
  std::string out;
  for (int i = 0; i < 4; ++i) {
    std::array<char, 9> chunk{};
    std::snprintf(chunk.data(), chunk.size(), "%08x", random());
    out += chunk.data();
  }
  return out;
}

struct Shell {
  Shell(const AppContext& app_context, CommandContext& command_context, ShellOptions shell_options)
      : app(app_context), commands(command_context), options(std::move(shell_options)) {}
  const AppContext& app;
  CommandContext& commands;
  ShellOptions options;
  std::string nonce = random_nonce();
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // Commands run here, off the window's thread; declared last so that it ends
  // (running what is queued) before the rest of the shell goes.
  PageExits exits;
  GtkWidget* crash_notice = nullptr;
  // The page is writing what it holds; the window goes once it is done.
  bool closing = false;
  // Commands run here, off the window's thread; declared last so that it ends
  // (running what is queued) before the rest of the shell goes.
  CommandQueue queue;
};

bool same_origin(const char* uri, std::string_view origin) {
  return uri != nullptr && navigation::same_origin(uri, origin);
}

// The page's own blobs are its downloads (exports): they may load to be saved.
bool own_blob(const char* uri) {
  constexpr std::string_view blob = "blob:";
  return uri != nullptr && std::string_view(uri).starts_with(blob) && same_origin(uri + blob.size(), page_origin());
}

// Past this size a freed file's pages are handed back to the system at once: the
// allocator keeps them otherwise, and the shell holds on to them for its whole run.
constexpr std::size_t large_body = 64 * 1024;

void release_body(gpointer data) {
  const auto* body = static_cast<std::string*>(data);
  const bool large = body->size() >= large_body;
  delete body;
  if (large) malloc_trim(0);
}

// Serves the embedded UI files under the page's policy.
void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
  const auto* shell = static_cast<Shell*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::optional<Asset> asset;
  if (same_origin(uri, app_origin)) asset = shell->app.assets.find(webkit_uri_scheme_request_get_path(request));

  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", shell->app.content_security_policy.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  // Content-Type belongs in the header set: once headers are set, a separate
  // content type would be ignored and module scripts refused.
  const std::string type(asset ? asset->media_type : std::string_view("text/plain; charset=utf-8"));
  soup_message_headers_append(headers, "Content-Type", type.c_str());

  // The stream reads the decompressed file where it is, and frees it once read.
  auto* body = new std::string(asset ? std::move(asset->body) : std::string("Not Found"));
  const auto size = static_cast<gint64>(body->size());
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(), release_body, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, asset ? 200 : 404, asset ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void answer(WebKitScriptMessageReply* reply, JSCContext* js, const bridge::Reply& answer) {
  if (answer.ok) {
    JSCValue* value = jsc_value_new_string(js, answer.text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  } else {
    webkit_script_message_reply_return_error_message(reply, answer.text.c_str());
  }
}

// A command's answer on its way back to the window's thread, where the page's
// reply must be given.
struct PendingAnswer {
  WebKitScriptMessageReply* reply;
  JSCContext* js;
  bridge::Reply result;
};

gboolean deliver_answer(gpointer data) {
  const std::unique_ptr<PendingAnswer> pending(static_cast<PendingAnswer*>(data));
  answer(pending->reply, pending->js, pending->result);
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->js);
  return G_SOURCE_REMOVE;
}

// Every message gets an answer, whatever its shape. Commands run one at a time on
// the command queue's thread, so a slow one never freezes the window; the page is
// answered when its command has finished.
gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  if (!jsc_value_is_string(value) || !same_origin(webkit_web_view_get_uri(shell->view), page_origin())) {
    webkit_script_message_reply_return_error_message(reply, std::string(bridge::invalid_message).c_str());
    return TRUE;
  }
  gchar* raw = jsc_value_to_string(value);
  std::string text = raw != nullptr ? raw : "";
  g_free(raw);
  webkit_script_message_reply_ref(reply);
  JSCContext* js = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  shell->queue.submit([shell, reply, js, text = std::move(text)] {
    auto* pending = new PendingAnswer{reply, js, bridge::handle(text, shell->nonce, shell->commands)};
    // Always a source of the main context, never a direct call from this thread.
    g_idle_add_full(G_PRIORITY_DEFAULT, deliver_answer, pending, nullptr);
  });
  return TRUE;
}

// Commands still queued when the window has gone (a mirror write sent while
// closing) run to the end before the app exits; their answers are delivered too.
void finish_queued_commands(Shell& shell) {
  while (!shell.queue.idle()) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    shell.queue.wait_idle_for(std::chrono::milliseconds(10));
  }
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// The page stays on its own origin and never opens a second window: its links go
// to the system's browser. Frames of the account service and the WeChat sign-in may
// load, but never in the top frame, and other pages never get the bridge.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  const auto* shell = static_cast<Shell*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    if (webkit_response_policy_decision_is_main_frame_main_resource(response) && !same_origin(uri, page_origin()) &&
        !own_blob(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    if (clicked || webkit_navigation_action_is_user_gesture(action)) open_outside(shell->exits, uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (same_origin(uri, page_origin()) || own_blob(uri) ||
      (uri != nullptr && navigation::allowed_frame(uri, LUMARO_ACCOUNT_SERVICE_ORIGIN) && !clicked)) {
    return FALSE;
  }
  if (clicked) open_outside(shell->exits, uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A killed web process would leave a dead window: the page comes back (its data is
// in IndexedDB) and a notice says what happened, once.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  gtk_widget_show(shell->crash_notice);
  webkit_web_view_reload(view);
}

GtkWidget* create_crash_notice() {
  GtkWidget* bar = gtk_info_bar_new();
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), GTK_MESSAGE_WARNING);
  gtk_info_bar_set_show_close_button(GTK_INFO_BAR(bar), TRUE);
  GtkWidget* label = gtk_label_new("页面意外退出，已重新加载。最近几秒内的输入可能未保存。");
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), label);
  gtk_widget_show(label);
  g_signal_connect(bar, "response",
                   G_CALLBACK(+[](GtkInfoBar* self, gint, gpointer) { gtk_widget_hide(GTK_WIDGET(self)); }), nullptr);
  gtk_widget_set_no_show_all(bar, TRUE);
  return bar;
}

// How long a page that does not answer (hung, or busy) may hold up the close.
constexpr guint closing_limit_ms = 3000;

// One request to the page to write what it holds; freed by whoever sees it last.
struct PageWrite {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  bool answered = false;
  bool abandoned = false;
  ~PageWrite() { g_main_loop_unref(loop); }
};

// The view may be destroyed without a `pagehide`, so the page would lose a pending
// draft save: it is asked to write first, and the window goes once it has, after
// the time limit, or at once when the page cannot answer. The wait runs the main
// loop here, so that the window is gone when the close request returns, as a
// WebDriver client closing it expects.
void let_page_write_before_close(Shell& shell) {
  auto* write = new PageWrite();
  const guint limit = g_timeout_add(
      closing_limit_ms,
      +[](gpointer data) -> gboolean {
        g_main_loop_quit(static_cast<PageWrite*>(data)->loop);
        return G_SOURCE_REMOVE;
      },
      write);
  const std::string body(window_closing_script);
  webkit_web_view_call_async_javascript_function(
      shell.view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer data) {
        auto* answer = static_cast<PageWrite*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value != nullptr) g_object_unref(value);
        if (error != nullptr) g_error_free(error);
        if (answer->abandoned) {
          delete answer;
          return;
        }
        answer->answered = true;
        g_main_loop_quit(answer->loop);
      },
      write);
  g_main_loop_run(write->loop);
  if (write->answered) {
    g_source_remove(limit);
    delete write;
  } else {
    write->abandoned = true;  // the late answer frees it
  }
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  if (shell.closing) return TRUE;  // already on its way
  shell.closing = true;
  let_page_write_before_close(shell);
  return FALSE;  // the window goes
}

void on_view_close(WebKitWebView*, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  if (shell.closing) return;
  shell.closing = true;
  let_page_write_before_close(shell);
  gtk_widget_destroy(shell.window);
}

// Ctrl+W and Ctrl+Q close the window, as in every Linux app. As in a browser, the
// page never sees them: the default shortcuts use neither.
gboolean on_close_key(GtkWidget* window, GdkEventKey* event, gpointer) {
  const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  const guint key = gdk_keyval_to_lower(event->keyval);
  if (modifiers == GDK_CONTROL_MASK && (key == GDK_KEY_w || key == GDK_KEY_q)) {
    gtk_window_close(GTK_WINDOW(window));
    return TRUE;
  }
  return FALSE;
}

// The window's icon, from the PNG embedded with the UI. Window lists and switchers
// draw it at 16 to 128 pixels; the window holds its icon for the whole run, and a
// 512-pixel one beside it took 1 MB.
void set_window_icon(GtkWindow* window, const AssetTable& assets) {
  gtk_window_set_icon_name(window, std::string(identity::identifier).c_str());
  const std::optional<Asset> png = assets.find("/icon-192.png");
  if (!png) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png->body.data()), png->body.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_icon(window, pixbuf);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

// Keeps the ordinary editing menu but never offers the inspector.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  for (GList* it = webkit_context_menu_get_items(menu); it != nullptr;) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(it->data);
    it = it->next;
    if (webkit_context_menu_item_get_stock_action(item) == WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) {
      webkit_context_menu_remove(menu, item);
    }
  }
  return FALSE;
}

WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<Shell*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(identity::product_name).c_str());
  webkit_application_info_set_version(info, 0, 30, 2);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), data);
}

bool machine_has_gpu() {
  const char* always_software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return rendering::gpu_available("/dev", always_software != nullptr ? always_software : "");
}

// Without a GPU, OpenGL is a software driver: compositing the page through it costs
// about 100 MB of buffers in the page's process and draws no faster than painting
// the page directly, so the page is painted directly there.
void apply_memory_settings(WebKitSettings* settings, bool gpu) {
  if (!gpu) webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // One page that never navigates away: nothing to keep for going back.
  webkit_settings_set_enable_page_cache(settings, FALSE);
}

WebKitWebContext* create_web_context(Shell& shell, const std::filesystem::path& data_dir) {
  const std::string cache_dir = std::string(g_get_user_cache_dir()) + "/" + std::string(identity::identifier);
  const std::string storage_dir = (data_dir / "webview").string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", storage_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The web process runs in a bubblewrap sandbox: a page bug cannot reach the user's files.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  route_downloads(context, shell.exits);

  webkit_web_context_register_uri_scheme(context, app_scheme, serve_asset, &shell, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);

  if (shell.options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &shell);
  }
  return context;
}

void add_top_frame_script(WebKitUserContentManager* manager, const std::string& source, const char* world) {
  WebKitUserScript* script =
      world != nullptr
          ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
          : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

// The handler exists only in the bridge's own world, where nothing but our script
// runs, and only in the top frame: no frame and no page script can post to it.
WebKitUserContentManager* create_content_manager(Shell& shell) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  const std::string world(bridge_world_name);
  const std::string signal = "script-message-with-reply-received::" + std::string(bridge_handler_name);
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_bridge_message), &shell);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, std::string(bridge_handler_name).c_str(), world.c_str());
  add_top_frame_script(manager, bridge_world_script(shell.nonce), world.c_str());
  add_top_frame_script(manager, std::string(bridge_page_script), nullptr);
  return manager;
}

}  // namespace

int run_gtk_shell(const AppContext& app, CommandContext& commands, ShellOptions options) {
  // WM_CLASS "lumaro", "Lumaro": what the desktop entry's StartupWMClass names.
  g_set_prgname(std::string(identity::executable_name).c_str());
  gdk_set_program_class(std::string(identity::wm_class).c_str());
  const bool gpu = machine_has_gpu();
  // Until the web context has looked for OpenGL: it and GTK look once, at start.
  rendering::ScopedEnvironment ui_environment(gpu ? std::vector<rendering::Variable>{}
                                                  : rendering::ui_without_opengl());
  GError* init_error = nullptr;
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, &init_error)) {
    std::fprintf(stderr, "error while running the application: %s\n",
                 init_error ? init_error->message : "cannot open the display");
    if (init_error) g_error_free(init_error);
    return fatal_exit_status;
  }
  const PathOrError data_dir = commands.data_dir();
  if (!data_dir.ok()) {
    std::fprintf(stderr, "error while running the application: app_data_dir: %s\n", data_dir.error.c_str());
    return fatal_exit_status;
  }
  g_set_application_name(std::string(identity::product_name).c_str());

  Shell shell(app, commands, options);
  shell.exits.download_dir = options.download_dir;
  shell.exits.opened_uri_log = options.opened_uri_log;
  WebKitWebContext* context = create_web_context(shell, data_dir.path);
  // The web process, launched with the page, needs OpenGL's usual environment.
  ui_environment.restore();
  WebKitUserContentManager* content = create_content_manager(shell);
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  apply_memory_settings(settings, gpu);

  const std::string dev_policy = csp::policy(csp::Mode::development, LUMARO_ACCOUNT_SERVICE_ORIGIN);
  shell.view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings", settings,
                   "is-controlled-by-automation", options.automation ? TRUE : FALSE,
                   // The dev server sends no policy; the view applies it instead.
                   "default-content-security-policy", dev_server ? dev_policy.c_str() : nullptr, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  g_signal_connect(shell.view, "decide-policy", G_CALLBACK(on_decide_policy), &shell);
  g_signal_connect(shell.view, "context-menu", G_CALLBACK(on_context_menu), &shell);
  g_signal_connect(shell.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &shell);

  shell.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(shell.window);
  shell.exits.window = window;
  set_window_icon(window, app.assets);
  gtk_widget_set_name(shell.window, std::string(identity::window_label).c_str());
  gtk_window_set_role(window, std::string(identity::window_label).c_str());
  gtk_window_set_title(window, std::string(identity::window_title).c_str());
  gtk_window_set_default_size(window, identity::initial_width, identity::initial_height);
  GdkGeometry minimum{};
  minimum.min_width = identity::minimum_width;
  minimum.min_height = identity::minimum_height;
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, TRUE);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  shell.crash_notice = create_crash_notice();
  gtk_box_pack_start(GTK_BOX(column), shell.crash_notice, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(shell.view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), column);
  g_signal_connect(shell.window, "key-press-event", G_CALLBACK(on_close_key), nullptr);
  g_signal_connect(shell.window, "delete-event", G_CALLBACK(on_delete_event), &shell);
  g_signal_connect(shell.view, "close", G_CALLBACK(on_view_close), &shell);
  g_signal_connect(shell.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  const std::string start = page_origin() + "/index.html";
  webkit_web_view_load_uri(shell.view, dev_server ? (page_origin() + "/").c_str() : start.c_str());
  gtk_widget_show_all(shell.window);
  gtk_widget_grab_focus(GTK_WIDGET(shell.view));
  gtk_main();
  finish_queued_commands(shell);
  g_object_unref(context);
  return 0;
}

}  // namespace lumaro
