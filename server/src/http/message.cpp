/*
 * Scans a query string pair by pair and returns a view into it for the first match; `a` and `a=`
 * both give an empty value but set `found`.
 */
#include "http/message.h"

namespace lumaro::http {

std::string_view query_parameter(std::string_view query, std::string_view name, bool* found) {
  if (found) *found = false;
  while (!query.empty()) {
    const auto end = query.find('&');
    const auto pair = query.substr(0, end);
    const auto equals = pair.find('=');
    if (pair.substr(0, equals) == name) {
      if (found) *found = true;
      return equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace lumaro::http
