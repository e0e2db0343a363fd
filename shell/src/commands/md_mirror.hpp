#pragma once
// The Markdown mirror: one file per conversation in the `conversations` directory
// of the data directory, named `<safe title>__<id>.md`. Write-only; nothing reads
// the files back.
#include <string>
#include <string_view>

#include "commands/data_dir.hpp"
#include "commands/outcome.hpp"

namespace lumaro::md_mirror {

inline constexpr std::string_view directory_name = "conversations";

/// The title with unsafe characters replaced, trimmed and cut, or "对话" when nothing is left.
std::string safe_title(std::string_view title);
/// `<safe title>__<id>.md`, shortened further only when the name would not fit the file system.
std::string file_name(std::string_view title, std::string_view id);
/// An id usable as part of a file name: no separator, no NUL, not "." or "..".
bool usable_id(std::string_view id);

Outcome write_conversation(const DataDirResolver& data_dir, std::string_view id, std::string_view title,
                           std::string_view content);
Outcome delete_conversation(const DataDirResolver& data_dir, std::string_view id);
Outcome mirror_directory(const DataDirResolver& data_dir);
/// Removes what an interrupted write left behind; called once at start-up, before any write.
void remove_stale_temporaries(const DataDirResolver& data_dir);

}  // namespace lumaro::md_mirror
