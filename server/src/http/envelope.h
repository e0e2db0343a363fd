// The JSON envelope of every answer: {"success":true,"data":…} or
// {"success":false,"error":…,"code":…,"message":…}.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "http/message.h"

namespace lumaro::http {

// A failure the client is meant to read. `error` is what the client takes as the
// error text: the machine code for account requests (the client compares codes),
// the Chinese message for sync requests (the client shows it as it stands).
struct ApiError {
  unsigned status;
  std::string code;
  std::string message;
  bool message_as_error = false;
};

Response success(const nlohmann::json& data);
// For payloads written as text straight into the body (the sync pull):
// `write_data` appends the value of `data`, which must be valid JSON.
Response success_written(const std::function<void(std::string&)>& write_data);
Response failure(const ApiError& error);

// Common failures of the HTTP layer itself.
ApiError bad_json();
ApiError not_found();
ApiError method_not_allowed();
ApiError payload_too_large();
ApiError headers_too_large();
ApiError request_timeout();
ApiError server_busy();
ApiError internal_error();

}  // namespace lumaro::http
