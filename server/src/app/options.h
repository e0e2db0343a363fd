// The command line of lumaro-server.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/throttle.h"
#include "http/limits.h"
#include "http/server.h"

namespace lumaro::app {

struct Options {
  http::ListenAddress listen;
  std::string database;  // "sqlite:PATH" or a postgresql:// URI
  std::string code_sink = "console";
  std::vector<std::string> cors_origins;
  std::string tls_cert;
  std::string tls_key;
  unsigned threads = 0;
  // Count a client by X-Forwarded-For's last hop: only behind a proxy that overwrites that header.
  http::ClientAddresses client_addresses = http::ClientAddresses::socket_peer;
  int token_lifetime_days = 30;
  account::ThrottleLimits throttles;
  http::Limits limits;
};

struct ParseResult {
  std::optional<Options> options;  // nothing: print `message` and exit
  std::string message;
  int exit_code = 0;
};

// `environment` lookups (XDG_DATA_HOME, HOME) go through getenv.
ParseResult parse_options(int argc, const char* const* argv);
std::string help_text();

}  // namespace lumaro::app
