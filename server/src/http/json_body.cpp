/*
 * Parses request bodies and reads text members, turning simdjson's error codes into empty
 * optionals.
 */
#include "http/json_body.h"

namespace lumaro::http {

simdjson::simdjson_result<simdjson::dom::element> parse_body(simdjson::dom::parser& parser, const std::string& body) {
  const bool padded = body.capacity() - body.size() >= simdjson::SIMDJSON_PADDING;
  return parser.parse(body.data(), body.size(), !padded);
}

std::optional<simdjson::dom::object> parse_object(const std::string& body) {
  // Kept beyond the call because the returned object points into the parser's memory.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parse_body(parser, body).get(root)) return std::nullopt;
  simdjson::dom::object object;
  if (root.get_object().get(object)) return std::nullopt;
  return object;
}

std::optional<std::string_view> text_member(const simdjson::dom::object& object, std::string_view name) {
  std::string_view value;
  // A missing member's error passes through get_string, so one check covers both cases.
  if (object[name].get_string().get(value)) return std::nullopt;
  return value;
}

}  // namespace lumaro::http
