/*
 * Judges a URI by its text alone: whether it belongs to an origin, may load in a frame or should
 * leave the window. It also reduces a suggested download name to a bare file name. The functions
 * share no state, so they can be called in any order.
 */
#include "web/navigation.hpp"

#include <algorithm>
#include <cctype>

#include "commands/utf8.hpp"
#include "web/csp.hpp"

namespace lumaro::navigation {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool same_origin(std::string_view uri, std::string_view origin) {
  // The character after the origin must be a slash, or an origin ending in port 87 would also
  // match a URI on port 8787.
  return uri.starts_with(origin) && (uri.size() == origin.size() || uri[origin.size()] == '/');
}

bool opens_externally(std::string_view uri) {
  // A link with nothing after the scheme has nowhere to go.
  for (const std::string_view scheme : {"https://", "http://", "mailto:"}) {
    if (starts_with_ignoring_case(uri, scheme)) return uri.size() > scheme.size();
  }
  return false;
}

bool allowed_frame(std::string_view uri, std::string_view account_service_origin) {
  return same_origin(uri, account_service_origin) || same_origin(uri, csp::wechat_login_origin);
}

std::string download_file_name(std::string_view suggested) {
  const auto slash = suggested.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? suggested : suggested.substr(slash + 1);
  std::string name;
  // A name that does not decode leaves this empty and so comes out as "download".
  if (auto scalars = utf8::decode(base)) {
    for (const char32_t c : *scalars) utf8::append(name, c < 0x20 || c == 0x7F ? U'_' : c);
  }
  // Runs after the directories are cut: "../.profile" becomes ".profile" and then "profile", while
  // ".." has nothing left and becomes "download".
  const auto first = name.find_first_not_of(" .");
  if (first == std::string::npos) return "download";
  name.erase(0, first);  // no hidden files, no "." or ".."
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace lumaro::navigation
