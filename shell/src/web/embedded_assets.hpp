#pragma once
// The UI files carried inside the executable, Brotli-compressed, keyed by the
// absolute path under which the page requests them.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumaro {

struct EmbeddedFile {
  std::string_view path;  // "/index.html", "/assets/index-1a2b.js", …
  const unsigned char* compressed;
  std::size_t compressed_size;
  std::size_t size;  // decompressed
};

/// Defined by the table generated at build time.
std::span<const EmbeddedFile> embedded_files();

struct Asset {
  std::string body;
  std::string_view media_type;
};

/// Files are decompressed on each request and kept by nobody: the page asks for each
/// one once per load, and a decompressed copy held afterwards would only take memory.
class AssetTable {
 public:
  explicit AssetTable(std::span<const EmbeddedFile> files) : files_(files) {}
  /// The decompressed file for a request path ("/" means "/index.html"), or nothing.
  [[nodiscard]] std::optional<Asset> find(std::string_view path) const;
  [[nodiscard]] std::size_t size() const { return files_.size(); }

 private:
  std::span<const EmbeddedFile> files_;  // sorted by path
};

std::string_view media_type_for(std::string_view path);

}  // namespace lumaro
