/*
 * Serves files compiled into the program: AssetTable::find looks a path up by binary search,
 * decompresses its Brotli data into a new string and pairs it with the type media_type_for picks
 * from the extension.
 */
#include "web/embedded_assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace lumaro {

std::string_view media_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".icns", "image/icns"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
  }};
  // Cutting to the last path segment first keeps a dot in a directory name from counting:
  // "/v1.2/readme" has no extension and falls through to the default. "/app.min.js" yields ".js".
  // Matching is case-sensitive.
  const auto name_start = path.find_last_of('/');
  const std::string_view name = name_start == std::string_view::npos ? path : path.substr(name_start + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot);
    for (const auto& [known, type] : types) {
      if (known == extension) return type;
    }
  }
  return "application/octet-stream";
}

std::optional<Asset> AssetTable::find(std::string_view path) const {
  if (path.empty() || path == "/") path = "/index.html";
  // Needs files_ sorted by path in byte order. A missing path lands on its next neighbour or the
  // end, so the equality check below decides.
  const auto it = std::lower_bound(files_.begin(), files_.end(), path,
                                   [](const EmbeddedFile& file, std::string_view key) { return file.path < key; });
  if (it == files_.end() || it->path != path) return std::nullopt;
  std::string body(it->size, '\0');
  // Passed in as the buffer's capacity, it comes back as the bytes written; a count short of the
  // recorded size is treated as not found.
  std::size_t decoded_size = body.size();
  const auto status = BrotliDecoderDecompress(it->compressed_size, it->compressed, &decoded_size,
                                              reinterpret_cast<std::uint8_t*>(body.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != it->size) return std::nullopt;
  return Asset{.body = std::move(body), .media_type = media_type_for(path)};
}

}  // namespace lumaro
