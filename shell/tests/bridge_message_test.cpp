/*
 * Sends raw message texts through the bridge, as the page would, and checks the reply's flag and
 * text together with what reached the fake backends and the disk. The cases go from messages
 * refused outright, through calls that run, to text that is broken UTF-16 or UTF-8 and values at a
 * size limit. Each test gets a fresh fixture, so nothing stored in one is seen by another.
 */
#include "commands/bridge_message.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_backends.hpp"
#include "temp_dir.hpp"

namespace lumaro::testing {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view nonce = "n0nce";

class BridgeMessage : public ::testing::Test {
 protected:
  bridge::Reply send(std::string_view text) { return bridge::handle(text, nonce, context); }

  // Must stay ahead of root, which is built from it; members are initialized in the order they are
  // declared.
  TempDir temp;
  fs::path root = temp.path() / "data";
  MemorySecretBackend secrets;
  RecordingClipboard clipboard;
  // The lambda looks at root on each call, so a test can point the commands at another directory
  // after the context is built.
  CommandContext context{.secrets = secrets, .clipboard = clipboard, .data_dir = [this] {
                           return PathOrError{.path = root, .error = {}};
                         }};
};

// Bad JSON, a wrong nonce and a missing name all get the same text, so the reply does not tell the
// sender which part was wrong.
TEST_F(BridgeMessage, AnswersEveryMalformedMessageWithAnError) {
  const std::string_view messages[] = {
      "",
      "not json",
      "null",
      "[]",
      "\"text\"",
      "42",
      R"({"nonce": null, "name": "x"})",
      R"({"nonce": 1, "name": "account_token_read"})",
      R"({"nonce": ["n0nce"], "name": "account_token_read"})",
      R"({"name": "account_token_read"})",
      R"({"nonce": "wrong", "name": "account_token_read"})",
      R"({"nonce": "n0nce"})",
      R"({"nonce": "n0nce", "name": null})",
      R"({"nonce": "n0nce", "name": 7})",
      R"({"nonce": "n0nce", "name": ""})",
      R"({"nonce": "n0nce", "name": "account_token_read")",
      "{\"nonce\": \"n0nce\", \"name\": \"\xff\"}",
  };
  for (const std::string_view message : messages) {
    SCOPED_TRACE(message);
    const bridge::Reply reply = send(message);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.text, bridge::invalid_message);
  }
}

TEST_F(BridgeMessage, RunsAWellFormedCallAndRefusesBadArguments) {
  // A command with no result still answers with JSON, the text null. The read after it shows that
  // the token was really stored, and that args may be left out.
  EXPECT_EQ(send(R"({"nonce":"n0nce","name":"account_token_write","args":{"token":"t"}})").text, "null");
  const bridge::Reply read = send(R"({"nonce":"n0nce","name":"account_token_read"})");
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.text, R"("t")");
  const bridge::Reply bad = send(R"({"nonce":"n0nce","name":"account_token_write","args":"t"})");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.text, "command account_token_write: arguments must be an object");
  EXPECT_EQ(send(R"({"nonce":"n0nce","name":"nope"})").text, "unknown command: nope");
}

TEST_F(BridgeMessage, ReplacesUnpairedSurrogatesSoABrokenEmojiStillGetsItsMirrorFile) {
  struct Case {
    std::string_view json, expected;
  };
  const Case cases[] = {
      {R"("a\ud800b")", R"("a\ufffdb")"},
      {R"("\udc00")", R"("\ufffd")"},
      {R"("\ud83d\ude00")", R"("\ud83d\ude00")"},  // a pair stays
      {R"("\ud83d\ud83d\ude00")", R"("\ufffd\ud83d\ude00")"},
      {R"("\\ud800")", R"("\\ud800")"},  // an escaped backslash, not an escape
      {R"("\u00e9\ud800")", R"("\u00e9\ufffd")"},
      {R"("\ud80")", R"("\ud80")"},  // too short: left for the parser to refuse
      {"\"\\", "\"\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(bridge::replace_unpaired_surrogate_escapes(c.json), c.expected);
  }
  const bridge::Reply reply = send(
      R"({"nonce":"n0nce","name":"write_conversation_md","args":{"id":"x1","title":"half \ud83d","content":"c"}})");
  EXPECT_TRUE(reply.ok) << reply.text;
  // The three bytes are U+FFFD in UTF-8: the lone surrogate in the title ends up as a replacement
  // character in the file name.
  EXPECT_TRUE(fs::exists(root / "conversations" / "half \xEF\xBF\xBD__x1.md"));
}

TEST_F(BridgeMessage, EncodesResultsThatAreNotUtf8WithoutThrowing) {
  // The byte 0xFF cannot occur in UTF-8, so it is encoded as U+FFFD where a strict dump would
  // throw.
  EXPECT_EQ(bridge::encode(Json("a\xff")), "\"a\xEF\xBF\xBD\"");
  // A data directory whose name is not UTF-8 reaches the page as replaced text.
  root = temp.path() / "d\xff";
  const bridge::Reply reply = send(R"({"nonce":"n0nce","name":"conversation_mirror_dir"})");
  EXPECT_TRUE(reply.ok);
  EXPECT_NE(reply.text.find("d\xEF\xBF\xBD"), std::string::npos);
}

TEST_F(BridgeMessage, RefusesWhatTheSystemWouldTruncateOrChokeOn) {
  // The escape decodes to a real NUL inside the text. A C string would end there and only "a"
  // would be copied, so the call is refused and the clipboard left alone.
  const bridge::Reply nul = send(R"({"nonce":"n0nce","name":"clipboard_write_text","args":{"text":"a\u0000b"}})");
  EXPECT_FALSE(nul.ok);
  EXPECT_EQ(nul.text, "clipboard_text_contains_nul");
  EXPECT_TRUE(clipboard.texts.empty());

  // The limit is inclusive: 8193 bytes are refused with nothing stored, and 8192 are accepted.
  const Json huge_key = {{"nonce", nonce}, {"name", "ai_api_key_write"},
                         {"args", {{"database", "vesko-corpus"}, {"apiKey", std::string(8193, 'k')}}}};
  EXPECT_EQ(send(huge_key.dump()).text, "invalid_ai_key");
  EXPECT_TRUE(secrets.items.empty());
  const Json longest_key = {{"nonce", nonce}, {"name", "ai_api_key_write"},
                            {"args", {{"database", "vesko-corpus"}, {"apiKey", std::string(8192, 'k')}}}};
  EXPECT_TRUE(send(longest_key.dump()).ok);
}

}  // namespace
}  // namespace lumaro::testing
