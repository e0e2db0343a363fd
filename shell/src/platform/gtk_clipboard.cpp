#include "platform/gtk_clipboard.hpp"

#include <gtk/gtk.h>

namespace lumaro {

bool GtkClipboard::write_text(std::string_view text) {
  ::GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (clipboard == nullptr) return false;
  gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
  // Hands the text to a clipboard manager, where one runs, so it outlives the app.
  gtk_clipboard_store(clipboard);
  return true;
}

}  // namespace lumaro
