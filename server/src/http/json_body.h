// Request bodies parsed with simdjson's DOM API (one parser per thread, reused).
#pragma once

#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>

namespace lumaro::http {

// Parses a request body with `parser`: in place when the spare room after its
// text holds simdjson's padding (the server reserves it), else from a padded copy.
simdjson::simdjson_result<simdjson::dom::element> parse_body(simdjson::dom::parser& parser, const std::string& body);

// The body as a JSON object; nothing when it is not valid JSON or not an object.
// The element stays valid until the next parse on this thread.
std::optional<simdjson::dom::object> parse_object(const std::string& body);

// A member that is text; nothing when missing or of another type.
std::optional<std::string_view> text_member(const simdjson::dom::object& object, std::string_view name);

}  // namespace lumaro::http
