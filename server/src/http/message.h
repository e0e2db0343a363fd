// The service's view of one HTTP exchange, independent of the transport.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumaro::http {

struct Request {
  std::string method;  // "GET", "POST", …
  std::string path;    // without the query
  std::string query;   // after '?', without it
  std::string authorization;
  std::string origin;
  std::string client_address;
  std::string body;
};

struct Response {
  unsigned status = 200;
  std::string body;  // JSON text
  std::vector<std::pair<std::string, std::string>> headers;
};

// The value of `name` in a query string ("a=1&b=2"); nothing when absent.
// Values are used as sent: the service's parameters are plain numbers.
std::string_view query_parameter(std::string_view query, std::string_view name, bool* found = nullptr);

}  // namespace lumaro::http
