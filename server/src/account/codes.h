// One-time codes: six digits, stored hashed, valid five minutes, five tries.
#pragma once

#include <cstdint>
#include <string_view>

#include "storage/store.h"

namespace lumaro::account {

constexpr int64_t kCodeLifetimeMs = 5 * 60 * 1000;
constexpr int kCodeMaxTries = 5;

// Counts one try of `code` for `address`; true when it matches a live code,
// which is then used up. A wrong code, an expired one and a sixth try are false.
bool check_code(storage::Store& store, std::string_view channel, std::string_view address, std::string_view code,
                int64_t now);

}  // namespace lumaro::account
