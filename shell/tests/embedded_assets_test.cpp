/*
 * Checks the embedded asset table against the files on disk it was built from, then its lookup
 * rules and media types. The first test walks the fixture directory, turns each regular file's
 * relative path into a request path and compares the table's body with the file's bytes. The
 * remaining tests need particular fixture files, at least an index page, or call the media type
 * function directly without a table.
 */
#include "web/embedded_assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lumaro::testing {
namespace {

namespace fs = std::filesystem;

TEST(EmbeddedAssets, EveryFixtureFileRoundTripsThroughTheCompressedTable) {
  const AssetTable table(embedded_files());
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(FIXTURE_DIR)) {
    if (!entry.is_regular_file()) continue;
    ++count;
    // generic_string() gives forward slashes, so a nested file becomes a key such as
    // "/assets/x.js", with the leading slash that lookups require.
    const std::string path = "/" + fs::relative(entry.path(), FIXTURE_DIR).generic_string();
    SCOPED_TRACE(path);
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto asset = table.find(path);
    ASSERT_TRUE(asset.has_value());
    EXPECT_EQ(asset->body, expected);
  }
  // The loop proves that no file is missing from the table; equal counts prove that the table
  // holds no entry without a file.
  EXPECT_EQ(table.size(), count);
  // Data that doesn't compress may grow a little, so the bound allows up to 15 extra bytes; an
  // empty file may take at most 15.
  for (const auto& file : embedded_files()) EXPECT_LT(file.compressed_size, file.size + 16);
}

TEST(EmbeddedAssets, EveryRequestGetsTheWholeFile) {
  const AssetTable table(embedded_files());
  const auto first = table.find("/index.html");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(table.find("/")->body, first->body);
  EXPECT_EQ(table.find("/index.html")->body, first->body);
  EXPECT_FALSE(table.find("/missing").has_value());
}

TEST(EmbeddedAssets, RootServesIndexAndUnknownPathsAreMissing) {
  const AssetTable table(embedded_files());
  ASSERT_TRUE(table.find("/").has_value());
  EXPECT_EQ(table.find("/")->body, table.find("/index.html")->body);
  EXPECT_EQ(table.find("/")->media_type, "text/html; charset=utf-8");
  // Lookup is an exact, case-sensitive match: a directory, a path without its leading slash and a
  // path with ".." all miss, even where normalising would lead to the index page.
  for (const char* missing : {"/nope.js", "/assets", "index.html", "/assets/../index.html", "/INDEX.HTML"}) {
    EXPECT_FALSE(table.find(missing).has_value()) << missing;
  }
}

TEST(EmbeddedAssets, MediaTypesFollowTheExtension) {
  // The extension comes from the last path segment, so "/dir.js/file" has none and falls back to
  // the generic binary type, as "/LICENSE" does.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-abc.js", "text/javascript; charset=utf-8"},
      {"/assets/index-abc.css", "text/css; charset=utf-8"},
      {"/favicon.svg", "image/svg+xml"},
      {"/icons.svg", "image/svg+xml"},
      {"/manifest.webmanifest", "application/manifest+json"},
      {"/sw.js", "text/javascript; charset=utf-8"},
      {"/icon-192.png", "image/png"},
      {"/icons/icon.ico", "image/x-icon"},
      {"/font.woff2", "font/woff2"},
      {"/LICENSE", "application/octet-stream"},
      {"/dir.js/file", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(media_type_for(path), type) << path;
}

}  // namespace
}  // namespace lumaro::testing
