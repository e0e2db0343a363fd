#include "platform/gtk_shell.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/identity.hpp"
#include "platform/bridge_script.hpp"
#include "web/csp.hpp"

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
  const AppContext& app;
  CommandContext& commands;
  ShellOptions options;
  std::string nonce = random_nonce();
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
};

bool same_origin(const char* uri, std::string_view origin) {
  if (uri == nullptr) return false;
  const std::string_view text(uri);
  return text.starts_with(origin) && (text.size() == origin.size() || text[origin.size()] == '/');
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
  const std::string body = asset ? std::move(asset->body) : std::string("Not Found");
  // Content-Type belongs in the header set: once headers are set, a separate
  // content type would be ignored and module scripts refused.
  const std::string type(asset ? asset->media_type : std::string_view("text/plain; charset=utf-8"));
  soup_message_headers_append(headers, "Content-Type", type.c_str());

  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, asset ? 200 : 404, asset ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  Outcome outcome = Outcome::failure("invalid bridge message");
  if (jsc_value_is_string(value) && same_origin(webkit_web_view_get_uri(shell->view), page_origin())) {
    gchar* text = jsc_value_to_string(value);
    const Json message = Json::parse(text, nullptr, false);
    g_free(text);
    if (message.is_object() && message.value("nonce", "") == shell->nonce && message.contains("name") &&
        message["name"].is_string()) {
      try {
        outcome = dispatch(message["name"].get<std::string>(), message.value("args", Json::object()), shell->commands);
      } catch (const std::exception&) {
        outcome = Outcome::failure("internal error");
      }
    }
  }
  if (outcome.ok()) {
    JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), outcome.result().dump().c_str());
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
  } else {
    webkit_script_message_reply_return_error_message(reply, outcome.error().c_str());
  }
  return TRUE;
}

// The page stays on its own origin; other pages never get the bridge. No second
// window is ever opened.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    if (!same_origin(webkit_uri_request_get_uri(request), page_origin())) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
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

WebKitWebContext* create_web_context(Shell& shell, const std::filesystem::path& data_dir) {
  const std::string cache_dir = std::string(g_get_user_cache_dir()) + "/" + std::string(identity::identifier);
  const std::string storage_dir = (data_dir / "webview").string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", storage_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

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

WebKitUserContentManager* create_content_manager(Shell& shell) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  const std::string signal = "script-message-with-reply-received::" + std::string(bridge_handler_name);
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_bridge_message), &shell);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, std::string(bridge_handler_name).c_str(), nullptr);
  const std::string source = bridge_script(shell.nonce);
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  return manager;
}

}  // namespace

int run_gtk_shell(const AppContext& app, CommandContext& commands, ShellOptions options) {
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

  Shell shell{.app = app, .commands = commands, .options = options};
  WebKitWebContext* context = create_web_context(shell, data_dir.path);
  WebKitUserContentManager* content = create_content_manager(shell);
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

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

  shell.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(shell.window);
  gtk_widget_set_name(shell.window, std::string(identity::window_label).c_str());
  gtk_window_set_role(window, std::string(identity::window_label).c_str());
  gtk_window_set_title(window, std::string(identity::window_title).c_str());
  gtk_window_set_default_size(window, identity::initial_width, identity::initial_height);
  GdkGeometry minimum{};
  minimum.min_width = identity::minimum_width;
  minimum.min_height = identity::minimum_height;
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, TRUE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(shell.view));
  g_signal_connect(shell.view, "close",
                   G_CALLBACK(+[](WebKitWebView*, gpointer w) { gtk_widget_destroy(GTK_WIDGET(w)); }), shell.window);
  g_signal_connect(shell.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  const std::string start = page_origin() + "/index.html";
  webkit_web_view_load_uri(shell.view, dev_server ? (page_origin() + "/").c_str() : start.c_str());
  gtk_widget_show_all(shell.window);
  gtk_widget_grab_focus(GTK_WIDGET(shell.view));
  gtk_main();
  g_object_unref(context);
  return 0;
}

}  // namespace lumaro
