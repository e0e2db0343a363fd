#pragma once
// Where the page's downloads and outside links go.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace lumaro {

struct PageExits {
  GtkWindow* window = nullptr;
  /// Test builds: downloads land here without asking (empty: a save dialog asks).
  std::string download_dir;
  /// Test builds: links are appended to this file instead of opened (empty: opened).
  std::string opened_uri_log;
};

/// Sends every download of the context to a save dialog, or to `download_dir`.
void route_downloads(WebKitWebContext* context, PageExits& exits);
/// Opens an http(s) or mailto link in the system's browser; anything else is ignored.
void open_outside(const PageExits& exits, const char* uri);

}  // namespace lumaro
