// Rows in PostgreSQL's binary COPY format, for loading a whole push with one
// `COPY … FROM STDIN (FORMAT binary)`: every value travels as its length and
// bytes, so nothing is escaped or parsed on either side.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumaro::storage::postgres {

class BinaryCopy {
 public:
  BinaryCopy();

  // Starts a row of `fields` values; each is then added in column order.
  void row(std::int16_t fields);
  void text(std::string_view value);
  void bigint(std::int64_t value);
  void boolean(bool value);

  // The complete stream, trailer included; the writer is spent afterwards.
  std::string finish();

 private:
  void int16(std::int16_t value);
  void int32(std::int32_t value);

  std::string data_;
};

}  // namespace lumaro::storage::postgres
