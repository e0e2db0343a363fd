// What the request handlers share: the store, the code sink and the settings.
#pragma once

#include <chrono>
#include <cstdint>

#include "account/throttle.h"
#include "delivery/code_sink.h"
#include "storage/store.h"

namespace lumaro::account {

struct ServiceContext {
  storage::Store& store;
  delivery::CodeSink& sink;
  ThrottleLimits limits;
  std::chrono::hours token_lifetime{24 * 30};
};

int64_t now_ms();

}  // namespace lumaro::account
