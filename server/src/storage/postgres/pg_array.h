// PostgreSQL array literals, for sending many rows as one parameter
// (`unnest($1::text[])`): a push of tens of thousands of records then costs a
// few round trips instead of one per record. The literal is a parameter value,
// never SQL text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro::storage::postgres {

// {"a","b\"c"}: every element quoted, with `"` and `\` escaped.
std::string text_array(std::span<const std::string_view> values);
std::string text_array(std::span<const std::string> values);
std::string bigint_array(std::span<const std::int64_t> values);
std::string bool_array(const std::vector<bool>& values);

}  // namespace lumaro::storage::postgres
