/*
 * Turns a push body into a flat list of elements for the merge, in the order of kCollections.
 * parse_push() parses the body and read_element() copies each usable element out of the parsed
 * document with its minified text. A bad element or field is dropped or defaulted by itself; the
 * whole push fails only when the body does not parse or lacks its `data` object.
 */
#include "sync/payload.h"

#include <simdjson.h>

#include <cmath>
#include <limits>

#include "http/json_body.h"

namespace lumaro::sync {
namespace {

// A number of at least 0, whole milliseconds; anything else counts as 0.
int64_t time_of(simdjson::dom::element value) {
  double number = 0;
  if (value.get_double().get(number) || !std::isfinite(number) || number < 0) return 0;
  // The cap lies just below 2^63 (about 9.22e18), beyond which the cast would be undefined.
  if (number >= 9.0e18) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(number);
}

std::optional<Incoming> read_element(std::string_view collection, simdjson::dom::element element) {
  simdjson::dom::object object;
  std::string_view id;
  // get() returns an error code, so a true value means failure here and below.
  if (element.get_object().get(object) || object["id"].get_string().get(id)) return std::nullopt;
  Incoming incoming;
  incoming.collection = collection;
  incoming.id = id;
  simdjson::dom::element updated_at;
  if (!object["updatedAt"].get(updated_at)) incoming.updated_at = time_of(updated_at);
  bool deleted = false;
  // Only a JSON true counts; a missing field or the text "true" reads as not deleted.
  incoming.deleted = !object["deleted"].get_bool().get(deleted) && deleted;
  std::string_view conversation_id;
  if (!object["conversationId"].get_string().get(conversation_id)) incoming.conversation_id = conversation_id;
  // simdjson::minify's own builder, kept per thread: one buffer for every element instead of one each.
  thread_local simdjson::internal::string_builder<> minified;
  minified.clear();
  minified.append(element);
  // Copied into the element before the next call clears the shared buffer.
  incoming.json = minified.str();
  return incoming;
}

}  // namespace

std::optional<Push> parse_push(const std::string& body) {
  // The parsed document lives in this parser until the thread's next parse, so nothing returned
  // may point into it.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  simdjson::dom::object data;
  if (http::parse_body(parser, body).get(root) || root["data"].get_object().get(data)) {
    return std::nullopt;
  }
  Push push;
  simdjson::dom::element base;
  if (!root["baseVer"].get(base)) push.base_version = time_of(base);
  // Counts skipped elements too; it only sizes the reservation.
  std::size_t count = 0;
  for (const auto collection : kCollections) {
    simdjson::dom::array elements;
    if (!data[collection].get_array().get(elements)) count += elements.size();
  }
  push.elements.reserve(count);
  for (const auto collection : kCollections) {
    simdjson::dom::array elements;
    if (data[collection].get_array().get(elements)) continue;
    if (collection == "settings") {
      std::optional<Incoming> chosen;
      for (auto element : elements) {
        auto incoming = read_element(collection, element);
        if (!incoming || incoming->deleted) continue;  // settings are never deleted
        if (!chosen || (incoming->id == "settings" && chosen->id != "settings")) chosen = std::move(incoming);
      }
      if (chosen) {
        // Only the key is normalised; the JSON text keeps the id it was sent with.
        chosen->id = "settings";  // one settings record per user
        push.elements.push_back(std::move(*chosen));
      }
      continue;
    }
    for (auto element : elements) {
      if (auto incoming = read_element(collection, element)) push.elements.push_back(std::move(*incoming));
    }
  }
  return push;
}

}  // namespace lumaro::sync
