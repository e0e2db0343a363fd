#pragma once
// Write-only access to the system clipboard: the page may put text on it and
// nothing else (no reading, no images, no HTML, no clearing).
#include <string_view>

namespace lumaro {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  /// False when the text could not be placed.
  virtual bool write_text(std::string_view text) = 0;
};

}  // namespace lumaro
