#include "http/json_body.h"

namespace lumaro::http {

std::optional<simdjson::dom::object> parse_object(std::string_view body) {
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(body.data(), body.size(), true).get(root)) return std::nullopt;
  simdjson::dom::object object;
  if (root.get_object().get(object)) return std::nullopt;
  return object;
}

std::optional<std::string_view> text_member(const simdjson::dom::object& object, std::string_view name) {
  std::string_view value;
  if (object[name].get_string().get(value)) return std::nullopt;
  return value;
}

}  // namespace lumaro::http
