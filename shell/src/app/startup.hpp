#pragma once
// The static application context: identity, policy and the embedded file table,
// built once at start-up on a thread with a large stack.
#include <memory>
#include <string>

#include "web/embedded_assets.hpp"

namespace lumaro {

struct AppContext {
  std::string content_security_policy;
  AssetTable assets;
};

inline constexpr int fatal_exit_status = 101;

/// Never returns on failure: prints the fatal message and exits with status 101.
std::unique_ptr<AppContext> build_app_context();

}  // namespace lumaro
