// Request throttles counted in the database, so they hold across instances.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "storage/store.h"

namespace lumaro::account {

// Each limit is the most requests allowed in its window; 0 switches it off.
struct ThrottleLimits {
  int codes_per_address_per_minute = 1;
  int codes_per_address_per_day = 10;
  int codes_per_client_per_hour = 30;
  int logins_per_client_per_hour = 60;
  int logins_per_address_per_hour = 20;
  int profile_updates_per_user_per_hour = 30;
};

class Throttle {
 public:
  explicit Throttle(storage::Store& store) : store_(store) {}
  // Counts one request of `subject` under the rule `rule`; false when it is over `limit`.
  bool allow(std::string_view rule, std::string_view subject, int limit, std::chrono::seconds window, int64_t now);

 private:
  storage::Store& store_;
};

}  // namespace lumaro::account
