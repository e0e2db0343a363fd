/*
 * Builds the text form of PostgreSQL arrays; an empty input gives `{}`.
 */
#include "storage/postgres/pg_array.h"

namespace lumaro::storage::postgres {
namespace {

template <typename Range>
std::string quoted_elements(const Range& values) {
  // Two braces, then two quotes and a comma per element; the sixteenth added below leaves room for
  // some escapes without reallocating.
  std::size_t size = 2;
  for (const auto& value : values) size += value.size() + 3;
  std::string literal;
  literal.reserve(size + size / 16);
  literal += '{';
  bool first = true;
  for (std::string_view value : values) {
    if (!first) literal += ',';
    first = false;
    // Quotes keep a comma, a brace, an empty string or the word NULL as plain element text.
    literal += '"';
    for (char c : value) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  literal += '}';
  return literal;
}

}  // namespace

std::string text_array(std::span<const std::string_view> values) { return quoted_elements(values); }
std::string text_array(std::span<const std::string> values) { return quoted_elements(values); }

std::string bigint_array(std::span<const std::int64_t> values) {
  std::string literal = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) literal += ',';
    literal += std::to_string(values[i]);
  }
  return literal + '}';
}

std::string bool_array(const std::vector<bool>& values) {
  std::string literal = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) literal += ',';
    // PostgreSQL reads t and f as booleans: true, false becomes `{t,f}`.
    literal += values[i] ? 't' : 'f';
  }
  return literal + '}';
}

}  // namespace lumaro::storage::postgres
