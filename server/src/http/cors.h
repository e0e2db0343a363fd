// Cross-origin access for the UI's own origins only.
#pragma once

#include <string>
#include <vector>

#include "http/message.h"

namespace lumaro::http {

class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> origins) : origins_(std::move(origins)) {}
  bool allows(const std::string& origin) const;
  // Adds the headers an allowed origin needs; a response to any other origin gets none.
  void decorate(const Request& request, Response& response) const;
  // The answer to an OPTIONS preflight.
  Response preflight(const Request& request) const;

 private:
  std::vector<std::string> origins_;
};

}  // namespace lumaro::http
