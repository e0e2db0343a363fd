// Signs a phone in through the real SMS flow, reading the code from the file sink.
#pragma once

#include <string>

#include "harness/http_client.h"
#include "harness/server_process.h"

namespace lumaro::testing {

struct Session {
  std::string token;
  nlohmann::json user;
};

// A valid phone number not used before, so tests sharing one database never meet.
std::string fresh_phone();
std::string fresh_email();

Session sign_in_with_sms(const ServerProcess& server, const std::string& phone);

}  // namespace lumaro::testing
