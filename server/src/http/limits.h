// Every limit the HTTP layer enforces, in one place.
#pragma once

#include <chrono>
#include <cstddef>

namespace lumaro::http {

// Spare bytes reserved after a request body: the JSON parser then reads the
// body where it lies (it may read this far past the end).
constexpr std::size_t kBodyPadding = 64;

struct Limits {
  std::size_t header_bytes = 8 * 1024;             // over: 431
  std::size_t body_bytes = 1024 * 1024;            // over: 413
  std::size_t push_body_bytes = 64 * 1024 * 1024;  // /account/sync/push only
  std::chrono::seconds read_timeout{30};           // no progress while a request arrives: 408
  std::chrono::seconds idle_timeout{60};           // between requests on a kept-alive connection
  std::chrono::seconds write_timeout{60};
  std::size_t max_connections = 1024;  // over: 503 and close
};

}  // namespace lumaro::http
