/*
 * Keeps one Markdown file per conversation on disk, found again by the id at the end of its name
 * and not by its title. Writing checks the id, prepares the directory, removes the conversation's
 * earlier files, then builds a new name and puts the content in place through a temporary file.
 * Deleting stops after the removal. Callers see failures as an `Outcome` text, while trouble in
 * clean-up stays silent.
 */
#include "commands/md_mirror.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <random>
#include <system_error>
#include <vector>

#include "commands/utf8.hpp"

namespace lumaro::md_mirror {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view untitled = "对话";
constexpr std::size_t max_title_scalars = 80;
constexpr std::size_t max_file_name_bytes = 255;  // NAME_MAX of common Linux file systems
constexpr std::string_view temporary_prefix = ".tmp-";

bool replaced_in_title(char32_t c) {
  constexpr std::u32string_view reserved = U"\"*/:<>?\\|";
  return c < 0x20 || reserved.find(c) != std::u32string_view::npos;
}

void trim(std::vector<char32_t>& s, bool (*strip)(char32_t)) {
  const auto first = std::find_if_not(s.begin(), s.end(), strip);
  s.erase(s.begin(), first);
  const auto last = std::find_if_not(s.rbegin(), s.rend(), strip);
  s.erase(last.base(), s.end());
}

std::string suffix_for(std::string_view id) { return "__" + std::string(id) + ".md"; }

std::string system_text(int error) { return std::system_category().message(error); }

// Creates missing parents too, and sets the permissions again on each call, also for a directory
// that already existed. The prefix of an error names the step that failed.
PathOrError prepare_directory(const DataDirResolver& data_dir) {
  PathOrError base = data_dir();
  if (!base.ok()) return {.path = {}, .error = "app_data_dir: " + base.error};
  fs::path dir = base.path / directory_name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return {.path = {}, .error = "create_dir_all: " + ec.message()};
  // The files hold the user's private prompts: only the user may list or read them.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  return {.path = std::move(dir), .error = {}};
}

// An empty id counts as blank, since `all_of` holds for no elements; an id that is not valid UTF-8
// does not.
bool blank(std::string_view id) {
  const auto scalars = utf8::decode(id);
  if (!scalars) return false;
  return std::all_of(scalars->begin(), scalars->end(), utf8::is_white_space);
}

// Removes every file of the conversation; listing or removal failures are ignored.
void remove_conversation_files(const fs::path& dir, std::string_view id) {
  // Matching on the ending finds the file whatever title it was saved under: for id `42`,
  // `Old__42.md` and `New__42.md` both end in `__42.md`.
  const std::string suffix = suffix_for(id);
  std::error_code ec;
  fs::directory_iterator entries(dir, ec);
  if (ec) return;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.size() < suffix.size() || !name.ends_with(suffix) || !utf8::valid(name)) continue;
    std::error_code ignored;
    if (!entry.is_directory(ignored)) fs::remove(entry.path(), ignored);
  }
}

// Owns one descriptor, or none when the value is negative. `close` may be called early to learn
// its result; it then stores -1, so the destructor does not close the number again.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close(); }
  [[nodiscard]] int get() const { return fd_; }
  int close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Writes through a temporary name and renames into place, so a reader never sees
// half a document and a symbolic link at the target is replaced, not followed.
std::string write_whole_file(const fs::path& dir, const std::string& name, std::string_view content) {
  std::random_device random;
  // Same directory as the target, so the rename stays within one file system. The prefix is what
  // `remove_stale_temporaries` looks for after an interrupted write.
  const fs::path temporary = dir / (std::string(temporary_prefix) + std::to_string(random()) + "-" + std::to_string(getpid()));
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) return system_text(errno);
  std::size_t written = 0;
  int error = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd.get(), content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // On disk before it takes the name: a crash never leaves an empty file in its place.
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (error == 0 && fd.close() != 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), (dir / name).c_str()) != 0) error = errno;
  // `error` was saved at the failing step because `unlink` can change `errno`.
  if (error != 0) {
    ::unlink(temporary.c_str());
    return system_text(error);
  }
  return {};
}

}  // namespace

std::string safe_title(std::string_view title) {
  auto decoded = utf8::decode(title);
  if (!decoded) return std::string(untitled);
  std::vector<char32_t> s = std::move(*decoded);
  // Replacing comes first, so a leading tab turns into `_` and is not trimmed. White space is
  // trimmed again after the dots because they may have shielded it: ` . a . ` becomes `. a .`,
  // then ` a `, then `a`.
  std::replace_if(s.begin(), s.end(), replaced_in_title, U'_');
  trim(s, utf8::is_white_space);
  trim(s, [](char32_t c) { return c == U'.'; });
  trim(s, utf8::is_white_space);
  if (s.size() > max_title_scalars) s.resize(max_title_scalars);
  if (s.empty()) return std::string(untitled);
  return utf8::encode(s);
}

std::string file_name(std::string_view title, std::string_view id) {
  const std::string suffix = suffix_for(id);
  std::string safe = safe_title(title);
  // 80 characters of 3 bytes take 240 bytes and a 36-byte id gives a 41-byte suffix, 281 together.
  // Nine characters go, leaving 213 + 41 = 254. The suffix is never cut, since the file is found
  // by it.
  if (safe.size() + suffix.size() > max_file_name_bytes) {
    // Long non-Latin titles exceed the byte limit of a file name before 80
    // characters; drop whole characters from the end until the name fits.
    auto scalars = *utf8::decode(safe);
    std::size_t bytes = safe.size();
    while (!scalars.empty() && bytes + suffix.size() > max_file_name_bytes) {
      std::string last;
      utf8::append(last, scalars.back());
      bytes -= last.size();
      scalars.pop_back();
    }
    safe = scalars.empty() ? std::string(untitled) : utf8::encode(scalars);
  }
  return safe + suffix;
}

bool usable_id(std::string_view id) {
  if (id == "." || id == "..") return false;
  // The length 3 is given because a view made from the bare literal would stop at the NUL.
  return id.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

Outcome write_conversation(const DataDirResolver& data_dir, std::string_view id, std::string_view title,
                           std::string_view content) {
  if (!usable_id(id)) return Outcome::failure("invalid_id");
  PathOrError dir = prepare_directory(data_dir);
  if (!dir.ok()) return Outcome::failure(dir.error);
  if (blank(id)) return Outcome::failure("id_required");
  dir = prepare_directory(data_dir);
  if (!dir.ok()) return Outcome::failure(dir.error);
  // A renamed conversation must not leave its file under the old name behind.
  remove_conversation_files(dir.path, id);
  if (std::string error = write_whole_file(dir.path, file_name(title, id), content); !error.empty()) {
    return Outcome::failure("write: " + error);
  }
  return Outcome::value();
}

Outcome delete_conversation(const DataDirResolver& data_dir, std::string_view id) {
  if (blank(id)) return Outcome::failure("id_required");
  if (!usable_id(id)) return Outcome::failure("invalid_id");
  const PathOrError dir = prepare_directory(data_dir);
  if (!dir.ok()) return Outcome::failure(dir.error);
  // Finding no file with this id is a success too: the conversation has no mirror afterwards
  // either way.
  remove_conversation_files(dir.path, id);
  return Outcome::value();
}

void remove_stale_temporaries(const DataDirResolver& data_dir) {
  // The directory is not prepared here, so this call creates nothing and a missing directory just
  // ends the clean-up. Once writes have begun, the prefix would also match a temporary still in
  // use.
  const PathOrError base = data_dir();
  if (!base.ok()) return;
  std::error_code ec;
  fs::directory_iterator entries(base.path / directory_name, ec);
  if (ec) return;
  for (const auto& entry : entries) {
    std::error_code ignored;
    if (entry.path().filename().string().starts_with(temporary_prefix) && entry.is_regular_file(ignored)) {
      fs::remove(entry.path(), ignored);
    }
  }
}

Outcome mirror_directory(const DataDirResolver& data_dir) {
  // Preparing creates the directory, so the path returned exists even before the first write.
  const PathOrError dir = prepare_directory(data_dir);
  if (!dir.ok()) return Outcome::failure(dir.error);
  std::error_code ec;
  const fs::path absolute = fs::absolute(dir.path, ec);
  return Outcome::value(ec ? dir.path.string() : absolute.string());
}

}  // namespace lumaro::md_mirror
