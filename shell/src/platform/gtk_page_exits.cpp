/*
 * Decides where a page's downloads are saved and passes its outside links to the system. A
 * download signalled by the web context gets its own handler, which sets a destination at once
 * when `download_dir` is given and otherwise shows a save dialog whose response sets or cancels
 * it. The same `PageExits` pointer travels through the signals, so the object must outlive the
 * context's use of them.
 */
#include "platform/gtk_page_exits.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "web/navigation.hpp"

namespace lumaro {
namespace {

void set_destination(WebKitDownload* download, const std::filesystem::path& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri == nullptr) {
    webkit_download_cancel(download);
    return;
  }
  // The dialog has already asked about replacing a file; without this, WebKit refuses a
  // destination that exists.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
}

// Holds a reference to both objects until the dialog's response, which drops them and deletes the
// request.
struct SaveRequest {
  WebKitDownload* download;
  GtkFileChooserNative* chooser;
};

void on_save_response(GtkNativeDialog*, gint response, gpointer data) {
  auto* request = static_cast<SaveRequest*>(data);
  // Null also when the choice has no local path, which cancels the download like a dismissal.
  gchar* file = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(request->chooser))
                                                : nullptr;
  if (file != nullptr) {
    set_destination(request->download, file);
    g_free(file);
  } else {
    webkit_download_cancel(request->download);
  }
  g_object_unref(request->chooser);
  g_object_unref(request->download);
  delete request;
}

// Answered later: the download waits until the user has chosen where it goes.
gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
  const auto* exits = static_cast<PageExits*>(data);
  const std::string name = navigation::download_file_name(suggested != nullptr ? suggested : "");
  if (!exits->download_dir.empty()) {
    set_destination(download, std::filesystem::path(exits->download_dir) / name);
    return TRUE;
  }
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new("保存文件", exits->window, GTK_FILE_CHOOSER_ACTION_SAVE,
                                                              "保存", "取消");
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name.c_str());
  if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), documents);
  }
  auto* request = new SaveRequest{.download = WEBKIT_DOWNLOAD(g_object_ref(download)), .chooser = chooser};
  g_signal_connect(chooser, "response", G_CALLBACK(on_save_response), request);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
}

}  // namespace

// May be called before the window exists: `exits.window` is read when a destination is asked for,
// so it can be filled in later.
void route_downloads(WebKitWebContext* context, PageExits& exits) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), &exits);
}

void open_outside(const PageExits& exits, const char* uri) {
  // Tested before the log, so the log holds only links that would have been opened.
  if (uri == nullptr || !navigation::opens_externally(uri)) return;
  if (!exits.opened_uri_log.empty()) {
    std::ofstream(exits.opened_uri_log, std::ios::app) << uri << '\n';
    return;
  }
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(exits.window, uri, GDK_CURRENT_TIME, &error)) {
    std::fprintf(stderr, "[shell] cannot open link: %s\n", error != nullptr ? error->message : "unknown error");
    if (error != nullptr) g_error_free(error);
  }
}

}  // namespace lumaro
