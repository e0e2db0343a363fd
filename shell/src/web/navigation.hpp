#pragma once
// What the window does with a navigation or a download the page starts.
#include <string>
#include <string_view>

namespace lumaro::navigation {

/// True when `uri` starts with `origin` and ends there or continues with a path.
bool same_origin(std::string_view uri, std::string_view origin);
/// http(s) and mailto links go to the system's browser or mail program; nothing else does.
bool opens_externally(std::string_view uri);
/// Frames the page policy allows: the account service and the WeChat sign-in page.
bool allowed_frame(std::string_view uri, std::string_view account_service_origin);
/// The suggested name of a download as a plain file name: no directories, no
/// control characters, never "." or ".."; "download" when nothing usable is left.
std::string download_file_name(std::string_view suggested);

}  // namespace lumaro::navigation
