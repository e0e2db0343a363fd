#pragma once
#include "commands/clipboard.hpp"

namespace lumaro {

/// The X11/Wayland CLIPBOARD selection through GTK.
class GtkClipboard final : public Clipboard {
 public:
  bool write_text(std::string_view text) override;
};

}  // namespace lumaro
