/*
 * Builds a binary COPY stream in data_: the constructor writes the header, each row its field
 * count and values, finish the trailer. The caller must follow row with exactly as many values as
 * it announced.
 */
#include "storage/postgres/pg_copy.h"

#include <limits>

#include "storage/store.h"

namespace lumaro::storage::postgres {
namespace {

// The explicit length keeps the final NUL, which conversion from a plain literal would cut off.
constexpr std::string_view kSignature{"PGCOPY\n\xff\r\n\0", 11};

}  // namespace

BinaryCopy::BinaryCopy() {
  data_.append(kSignature);
  int32(0);  // flags: no OIDs
  int32(0);  // no header extension
}

void BinaryCopy::row(std::int16_t fields) { int16(fields); }

void BinaryCopy::text(std::string_view value) {
  // The length prefix is a signed 32-bit number.
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw StoreError("a value is too long for PostgreSQL");
  }
  int32(static_cast<std::int32_t>(value.size()));
  data_.append(value);
}

void BinaryCopy::bigint(std::int64_t value) {
  int32(8);
  const auto bits = static_cast<std::uint64_t>(value);
  // Highest byte first: 258 becomes six zero bytes, then 1 and 2.
  for (int shift = 56; shift >= 0; shift -= 8) data_ += static_cast<char>((bits >> shift) & 0xff);
}

void BinaryCopy::boolean(bool value) {
  int32(1);
  data_ += static_cast<char>(value ? 1 : 0);
}

std::string BinaryCopy::finish() {
  // A field count of -1 ends the stream.
  int16(-1);
  return std::move(data_);
}

void BinaryCopy::int16(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  data_ += static_cast<char>(bits >> 8);
  data_ += static_cast<char>(bits & 0xff);
}

void BinaryCopy::int32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) data_ += static_cast<char>((bits >> shift) & 0xff);
}

}  // namespace lumaro::storage::postgres
