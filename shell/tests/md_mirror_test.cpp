/*
 * Exercises the Markdown mirror of conversations: how file names are built from title and id, and
 * how files are written, renamed, deleted and refused. The name tests call a pure function, while
 * the others share a fixture that points a resolver at a fresh temporary directory. The mirror
 * reaches the disk through that resolver, so a test can swap in a failing one or put obstacles in
 * the directory beforehand.
 */
#include "commands/md_mirror.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "temp_dir.hpp"

namespace lumaro::testing {
namespace {

namespace fs = std::filesystem;

std::string repeat(std::string_view unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

TEST(MirrorFileName, IsTheSafeTitleTwoUnderscoresAndTheId) {
  struct Case {
    std::string title;
    std::string id;
    std::string expected;
  };
  // Forbidden and control characters each become "_", then blanks and dots are trimmed from both
  // ends, then the title is cut to 80 characters. "a/b: c?" turns into "a_b_ c_", and adding
  // "__x1.md" gives three underscores in a row. A title with nothing left after trimming gets the
  // fixed fallback name. The case with a NUL inside passes its length, 10, since a plain literal
  // would end at the NUL.
  const Case cases[] = {
      {"a/b: c?", "x1", "a_b_ c___x1.md"},
      {"  ..notes..  ", "x1", "notes__x1.md"},
      {" . . ", "x1", "对话__x1.md"},
      {"", "x1", "对话__x1.md"},
      {"\"*<>|\\", "x1", "________x1.md"},  // six replaced, then the separator
      {std::string("a\0b\tc\nd\re\x1f", 10), "x1", "a_b_c_d_e___x1.md"},
      {"\tindented", "x1", "_indented__x1.md"},  // the tab becomes _ before trimming
      {"keep\x7f and 中文 ", "x1", "keep\x7f and 中文__x1.md"},
      {"\xe3\x80\x80全角空白\xe3\x80\x80", "x1", "全角空白__x1.md"},
      {". hidden", "x1", "hidden__x1.md"},
      {repeat("a", 100), "x1", repeat("a", 80) + "__x1.md"},
      {repeat("a", 79) + " .b", "x1", repeat("a", 79) + " __x1.md"},  // nothing stripped after the cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(md_mirror::file_name(c.title, c.id), c.expected);
  }
}

// File names are limited to 255 bytes, not characters. The id takes 36 bytes, "__" two and ".md"
// three, which leaves 214 for the title; at three bytes a character 71 fit (213 bytes), and the
// cut falls between characters. With the id "x1", 80 characters make 247 bytes, so the character
// limit applies instead.
TEST(MirrorFileName, LongNonLatinTitlesStillFitTheFileSystem) {
  const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const std::string name = md_mirror::file_name(repeat("长", 100), id);
  EXPECT_LE(name.size(), 255U);
  EXPECT_EQ(name, repeat("长", 71) + "__" + id + ".md");
  // Titles that fit keep their 80 characters.
  EXPECT_EQ(md_mirror::file_name(repeat("长", 100), "x1"), repeat("长", 80) + "__x1.md");
}

// Gives each test its own data directory path without creating it, so tests can observe when the
// mirror first touches the disk.
class MirrorFiles : public ::testing::Test {
 protected:
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to compare with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempDir temp;
  // Members initialise in declaration order: this path needs temp, and dir needs this one, so the
  // order must stay.
  fs::path data = temp.path() / "share" / "com.vesko.corpus";
  fs::path dir = data / "conversations";
  // Reads data at call time through this, so it follows the fixture's current path.
  DataDirResolver resolver = [this] { return PathOrError{.path = data, .error = {}}; };
};

TEST_F(MirrorFiles, RenameReplacesTheFileAndLeavesOthersAlone) {
  ASSERT_TRUE(md_mirror::write_conversation(resolver, "x1", "Old", "# Old\n").ok());
  ASSERT_TRUE(md_mirror::write_conversation(resolver, "y2", "Old", "# Other\n").ok());
  // The earlier file is found by its id, not its title: "Old__x1.md" disappears while
  // "Old__y2.md", with the same title, stays.
  ASSERT_TRUE(md_mirror::write_conversation(resolver, "x1", "New: name", "# New: name\n").ok());
  EXPECT_EQ(files(), (std::vector<std::string>{"New_ name__x1.md", "Old__y2.md"}));
  EXPECT_EQ(read(dir / "New_ name__x1.md"), "# New: name\n");
  // Seven bytes replace twelve under the same name; a write that didn't truncate or replace the
  // file would leave the old tail behind.
  ASSERT_TRUE(md_mirror::write_conversation(resolver, "x1", "New: name", "shorter").ok());
  EXPECT_EQ(read(dir / "New_ name__x1.md"), "shorter");
}

TEST_F(MirrorFiles, FilesAreTheUsersAloneAndInterruptedWritesAreClearedAtStart) {
  ASSERT_TRUE(md_mirror::write_conversation(resolver, "x1", "t", "private").ok());
  // The directory must be 0700 and the file 0600, so that other users can neither list nor read
  // conversations.
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(dir / "t__x1.md").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // The unnamed stream closes at the end of the statement, so the leftover is on disk before the
  // cleanup runs.
  std::ofstream(dir / ".tmp-123-456") << "half a docu";
  md_mirror::remove_stale_temporaries(resolver);
  EXPECT_EQ(files(), (std::vector<std::string>{"t__x1.md"}));
  // Cleanup returns nothing to check here; a resolver that fails must simply not make it throw or
  // crash.
  md_mirror::remove_stale_temporaries([] { return PathOrError{.path = {}, .error = "no home"}; });
}

TEST_F(MirrorFiles, DeleteRemovesTheFileAndAMissingFileIsFine) {
  ASSERT_TRUE(md_mirror::write_conversation(resolver, "x1", "t", "c").ok());
  EXPECT_TRUE(md_mirror::delete_conversation(resolver, "x1").ok());
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(md_mirror::delete_conversation(resolver, "x1").ok());
  EXPECT_TRUE(md_mirror::delete_conversation(resolver, "never-written").ok());
}

TEST_F(MirrorFiles, BlankIdsAreRequiredAndWriteNothing) {
  // Blank includes the ideographic space U+3000 as well as ASCII whitespace.
  for (const std::string id : {"", "   ", "\t\n", "\xe3\x80\x80"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(md_mirror::write_conversation(resolver, id, "t", "c").error(), "id_required");
    EXPECT_EQ(md_mirror::delete_conversation(resolver, id).error(), "id_required");
  }
  // files() throws when the directory is missing, so this also relies on the blank-id calls having
  // created it, unlike the refused ids in the next test.
  EXPECT_TRUE(files().empty());
}

TEST_F(MirrorFiles, IdsThatNameAnotherPlaceAreRefusedBeforeTouchingTheDisk) {
  // A file that a traversal through "../" would hit.
  fs::create_directories(temp.path() / "share");
  std::ofstream(temp.path() / "share" / "victim__x.md") << "keep";
  // Separators of both kinds, dot names and an embedded NUL are refused; the explicit length 3
  // keeps the NUL inside the string.
  const std::vector<std::string> ids = {
      "..", ".", "../x", "a/b", "/etc/passwd", "..\\x", std::string("x\0y", 3), "../../victim"};
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    EXPECT_EQ(md_mirror::write_conversation(resolver, id, "t", "c").error(), "invalid_id");
    EXPECT_EQ(md_mirror::delete_conversation(resolver, id).error(), "invalid_id");
  }
  // The data directory still doesn't exist, which shows that ids are checked before any directory
  // is created.
  EXPECT_FALSE(fs::exists(data));
  EXPECT_EQ(read(temp.path() / "share" / "victim__x.md"), "keep");
}

TEST_F(MirrorFiles, AWriteNeverFollowsALinkOutOfTheDirectory) {
  fs::create_directories(dir);
  const fs::path outside = temp.path() / "outside.md";
  std::ofstream(outside) << "outside";
  // The link has exactly the name the write will use. Opening that path for writing would
  // overwrite the outside file, so the write has to replace the link itself.
  fs::create_symlink(outside, dir / "t__x1.md");
  ASSERT_TRUE(md_mirror::write_conversation(resolver, "x1", "t", "mirror").ok());
  EXPECT_EQ(read(outside), "outside");
  EXPECT_FALSE(fs::is_symlink(dir / "t__x1.md"));
  EXPECT_EQ(read(dir / "t__x1.md"), "mirror");
}

TEST_F(MirrorFiles, FailuresNameTheStepAndTheSystemText) {
  const DataDirResolver unresolved = [] { return PathOrError{.path = {}, .error = "home directory not found"}; };
  EXPECT_EQ(md_mirror::write_conversation(unresolved, "x1", "t", "c").error(),
            "app_data_dir: home directory not found");
  EXPECT_EQ(md_mirror::mirror_directory(unresolved).error(), "app_data_dir: home directory not found");

  // A regular file at the data path makes creating the directories below it fail.
  fs::create_directories(data.parent_path());
  std::ofstream(data) << "a file where the data directory should be";
  // rfind with position 0 is a prefix test: the step name is fixed, while the system's text after
  // it may vary.
  EXPECT_EQ(md_mirror::write_conversation(resolver, "x1", "t", "c").error().rfind("create_dir_all: ", 0), 0U);
  EXPECT_EQ(md_mirror::delete_conversation(resolver, "x1").error().rfind("create_dir_all: ", 0), 0U);
  // The obstacle has to go before the next step can create real directories at the same path.
  fs::remove(data);

  fs::create_directories(dir / "t__x1.md");  // a directory where the file goes
  EXPECT_EQ(md_mirror::write_conversation(resolver, "x1", "t", "c").error().rfind("write: ", 0), 0U);
  // The failed write leaves no temporary file behind.
  EXPECT_EQ(files(), (std::vector<std::string>{"t__x1.md"}));
}

TEST_F(MirrorFiles, DirectoryIsCreatedAndAnsweredAsAnAbsolutePath) {
  const Outcome outcome = md_mirror::mirror_directory(resolver);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome.result(), dir.string());
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
}  // namespace lumaro::testing
