/*
 * Pins down three decisions about what web content may reach: which links are handed to the
 * outside, which addresses may load in a frame, and what name a download is saved under. All three
 * are pure functions of their arguments, so the tests are tables of inputs and answers with no
 * shared state.
 */
#include "web/navigation.hpp"

#include <gtest/gtest.h>

namespace lumaro::testing {
namespace {

using namespace lumaro::navigation;

TEST(Navigation, OnlyWebAndMailLinksOpenOutside) {
  struct Case {
    std::string_view uri;
    bool external;
  };
  const Case cases[] = {
      {"https://example.com/a?b#c", true}, {"HTTP://example.com", true}, {"mailto:a@example.com", true},
      {"https://", false},                 {"mailto:", false},           {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},       {"lumaro://app/x", false},    {"data:text/html,x", false},
      {"blob:lumaro://app/1", false},      {"ftp://example.com", false}, {"", false},
      {" https://example.com", false},     {"httpx://example.com", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(opens_externally(c.uri), c.external);
  }
}

TEST(Navigation, FramesOnlyFromTheAccountServiceAndTheWechatSignIn) {
  const std::string_view account = "https://account.example.com";
  EXPECT_TRUE(allowed_frame("https://account.example.com/login/frame", account));
  EXPECT_TRUE(allowed_frame("https://open.weixin.qq.com/connect/qrconnect?appid=x", account));
  // The host must be compared whole. Here the account origin is merely a prefix of a longer host
  // name, and in the next case the familiar name is user information before "@", with the real
  // host after it.
  EXPECT_FALSE(allowed_frame("https://account.example.com.evil.test/", account));
  EXPECT_FALSE(allowed_frame("https://open.weixin.qq.com@evil.test/", account));
  EXPECT_FALSE(allowed_frame("http://open.weixin.qq.com/", account));
  EXPECT_FALSE(allowed_frame("https://example.com/", account));
}

TEST(Navigation, DownloadNamesStayInsideTheChosenDirectory) {
  struct Case {
    std::string_view suggested, name;
  };
  // The part after the last "/" or "\" is kept, control characters become "_", and outer blanks
  // and dots are trimmed. If nothing is left, as for ".." or "dir/", or the bytes aren't UTF-8,
  // the name is "download".
  const Case cases[] = {
      {"vesko-corpus-2026-12-15.json", "vesko-corpus-2026-12-15.json"},
      {"导出 2026.md", "导出 2026.md"},
      {"../../etc/passwd", "passwd"},
      {"a\\b\\c.txt", "c.txt"},
      {"..", "download"},
      {"", "download"},
      {"  . hidden ", "hidden"},
      {"line\nbreak\t.txt", "line_break_.txt"},
      {"dir/", "download"},
      {"\xff\xfe", "download"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suggested);
    EXPECT_EQ(download_file_name(c.suggested), c.name);
  }
}

}  // namespace
}  // namespace lumaro::testing
