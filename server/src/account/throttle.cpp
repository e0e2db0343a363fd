/*
 * Counts requests per rule and subject in fixed windows kept by the store, and compares each new
 * count with the limit.
 */
#include "account/throttle.h"

namespace lumaro::account {

bool Throttle::allow(std::string_view rule, std::string_view subject, int limit, std::chrono::seconds window,
                     int64_t now) {
  if (limit <= 0) return true;
  const int64_t length = std::chrono::duration_cast<std::chrono::milliseconds>(window).count();
  // Rounds down to the window's start: a 60000 ms window at 125000 starts at 120000.
  const int64_t start = now - now % length;
  std::string key;
  key.append(rule).append("|").append(subject);
  return store_.hit_throttle(key, start, start + length) <= limit;
}

}  // namespace lumaro::account
