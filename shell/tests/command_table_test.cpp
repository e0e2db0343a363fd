/*
 * Calls commands by name through dispatch, without the JSON text and nonce of a bridge message,
 * and checks the outcome's value or error. The first test covers calls refused while their
 * arguments are checked; the next ones run real commands against an in-memory secret store, a
 * recording clipboard and a temporary directory. The last pins the list of command names.
 */
#include "commands/command_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_backends.hpp"
#include "temp_dir.hpp"

namespace lumaro::testing {
namespace {

namespace fs = std::filesystem;

// The context refers to the members before it, so they are declared first and outlive it. The root
// is a path below the temporary directory that does not exist until a command creates it.
class CommandTable : public ::testing::Test {
 protected:
  Outcome call(std::string_view name, const Json& args) { return dispatch(name, args, context); }

  TempDir temp;
  fs::path root = temp.path() / "data";
  MemorySecretBackend secrets;
  RecordingClipboard clipboard;
  CommandContext context{.secrets = secrets, .clipboard = clipboard, .data_dir = [this] {
                           return PathOrError{.path = root, .error = {}};
                         }};
};

// Each error names the command and the argument at fault. A null counts as missing, while a value
// of another type is reported as not being a string. An unknown key such as "db" is not itself
// reported; the error is about the required key that is absent.
TEST_F(CommandTable, RefusesBadCallsBeforeTheCommandRuns) {
  struct Case {
    std::string name;
    Json args;
    std::string error;
  };
  const Case cases[] = {
      {"nope", Json::object(), "unknown command: nope"},
      {"", Json::object(), "unknown command: "},
      {"account_token_write", Json::object(), "command account_token_write: missing required argument token"},
      {"account_token_write", {{"token", 5}}, "command account_token_write: argument token must be a string"},
      {"account_token_write", {{"token", nullptr}}, "command account_token_write: missing required argument token"},
      {"account_token_write", Json::array({"t"}), "command account_token_write: arguments must be an object"},
      {"ai_api_key_read", {{"db", "x"}}, "command ai_api_key_read: missing required argument database"},
      {"ai_api_key_write", {{"database", "d"}}, "command ai_api_key_write: missing required argument apiKey"},
      {"write_conversation_md",
       {{"id", "x1"}, {"title", "t"}},
       "command write_conversation_md: missing required argument content"},
      {"write_conversation_md",
       {{"id", "x1"}, {"title", true}, {"content", "c"}},
       "command write_conversation_md: argument title must be a string"},
      {"delete_conversation_md", {{"id", 1}}, "command delete_conversation_md: argument id must be a string"},
      {"clipboard_write_text", {{"label", "main"}}, "command clipboard_write_text: missing required argument text"},
      {"clipboard_write_text",
       {{"text", "t"}, {"label", 3}},
       "command clipboard_write_text: argument label must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.args.dump());
    const Outcome outcome = call(c.name, c.args);
    // Stops here if the call succeeded, as there would then be no error to compare.
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.error);
  }
  // Nothing ran: no secret stored, no file written, nothing copied.
  EXPECT_TRUE(secrets.items.empty());
  // Holds only because the fixture does not create the root itself; a command that wrote a file
  // would have made it.
  EXPECT_FALSE(fs::exists(root));
  EXPECT_TRUE(clipboard.texts.empty());
}

// The calls build on each other and their order matters: the token is absent, written, read twice
// and deleted.
TEST_F(CommandTable, AnswersWithJsonValues) {
  // No stored token is a successful null, not an error, so the page can tell "signed out" from a
  // failing store.
  EXPECT_EQ(call("account_token_read", Json::object()).result(), nullptr);
  EXPECT_EQ(call("account_token_write", {{"token", "tok"}}).result(), nullptr);
  EXPECT_EQ(call("account_token_read", Json::object()).result(), "tok");
  // Arguments a command does not know are ignored, so an extra one does not make the call fail.
  EXPECT_EQ(call("account_token_read", {{"unused", 1}}).result(), "tok");
  EXPECT_EQ(call("account_token_delete", Json::object()).result(), nullptr);
  EXPECT_EQ(call("ai_api_key_write", {{"database", "vesko-corpus"}, {"apiKey", "sk"}}).result(), nullptr);
  EXPECT_EQ(call("ai_api_key_read", {{"database", "vesko-corpus"}}).result(), "sk");
  // An empty string passes the argument check, as it is present and a string; the refusal comes
  // from the command itself, with its own code.
  EXPECT_EQ(call("ai_api_key_read", {{"database", ""}}).error(), "database_required");

  EXPECT_EQ(call("write_conversation_md", {{"id", "x1"}, {"title", "t"}, {"content", "# t\n"}}).result(), nullptr);
  // The file name joins title and id with two underscores. The delete below is given the id alone
  // and still finds the file.
  EXPECT_TRUE(fs::exists(root / "conversations" / "t__x1.md"));
  EXPECT_EQ(call("conversation_mirror_dir", Json::object()).result(), (root / "conversations").string());
  EXPECT_EQ(call("delete_conversation_md", {{"id", "x1"}}).result(), nullptr);
  EXPECT_FALSE(fs::exists(root / "conversations" / "t__x1.md"));
}

TEST_F(CommandTable, ClipboardTakesTextAndAnOptionalLabel) {
  EXPECT_TRUE(call("clipboard_write_text", {{"text", "合并后的文本"}}).ok());
  // For an optional argument null means the same as leaving it out, whereas a null for a required
  // one is refused. Empty text is copied like other text.
  EXPECT_TRUE(call("clipboard_write_text", {{"text", ""}, {"label", nullptr}}).ok());
  EXPECT_TRUE(call("clipboard_write_text", {{"text", "b"}, {"label", ""}}).ok());
  EXPECT_EQ(clipboard.texts, (std::vector<std::string>{"合并后的文本", "", "b"}));
  clipboard.fail = true;
  // A clipboard that fails must surface as a failed outcome, or the page would report a copy that
  // never happened.
  EXPECT_FALSE(call("clipboard_write_text", {{"text", "c"}}).ok());
}

// The comparison covers order as well as content, so adding, removing or moving a command in the
// table means changing this list too.
TEST(CommandNames, AreExactlyTheShellsTable) {
  const std::vector<std::string_view> expected = {
      "account_token_read",     "account_token_write",     "account_token_delete",
      "ai_api_key_read",        "ai_api_key_write",        "write_conversation_md",
      "delete_conversation_md", "conversation_mirror_dir", "clipboard_write_text"};
  const auto names = command_names();
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
}

}  // namespace
}  // namespace lumaro::testing
