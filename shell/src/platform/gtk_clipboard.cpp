#include "platform/gtk_clipboard.hpp"

#include <gtk/gtk.h>

#include <future>
#include <string>

namespace lumaro {
namespace {

struct ClipboardWrite {
  std::string text;
  std::promise<bool> placed;
};

gboolean place_text(gpointer data) {
  auto* write = static_cast<ClipboardWrite*>(data);
  ::GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (clipboard != nullptr) {
    gtk_clipboard_set_text(clipboard, write->text.data(), static_cast<gint>(write->text.size()));
    // Hands the text to a clipboard manager, where one runs, so it outlives the app.
    gtk_clipboard_store(clipboard);
  }
  write->placed.set_value(clipboard != nullptr);
  return G_SOURCE_REMOVE;
}

}  // namespace

// Commands run off the window's thread, but GTK may only be used on it: the text
// is placed there, and this waits for it.
bool GtkClipboard::write_text(std::string_view text) {
  ClipboardWrite write{.text = std::string(text), .placed = {}};
  std::future<bool> placed = write.placed.get_future();
  g_idle_add_full(G_PRIORITY_DEFAULT, place_text, &write, nullptr);
  return placed.get();
}

}  // namespace lumaro
