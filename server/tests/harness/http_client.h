// A small blocking HTTP client over Boost.Beast for the integration tests.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lumaro::testing {

struct Reply {
  unsigned status = 0;
  std::string body;
  nlohmann::json json;  // the parsed body, null when it is not JSON
  std::map<std::string, std::string> headers;

  // Throws when the body was not a JSON object or has no "data", which fails the calling test.
  const nlohmann::json& data() const { return json.at("data"); }
  // Empty when the object has no "error"; throws when the body was not a JSON object.
  std::string error() const { return json.value("error", ""); }
};

// The tests fill this by position, so reordering the fields would change or break their calls.
struct Call {
  std::string method = "GET";
  std::string target;
  std::string body;
  std::optional<std::string> token;
  std::map<std::string, std::string> headers;
};

// Holds nothing but the port. Each send opens its own connection, so calls share no cookies or
// connection state.
class HttpClient {
 public:
  explicit HttpClient(unsigned short port) : port_(port) {}
  Reply send(const Call& call) const;
  Reply get(const std::string& target, const std::optional<std::string>& token = std::nullopt) const;
  Reply post(const std::string& target, const nlohmann::json& body,
             const std::optional<std::string>& token = std::nullopt) const;
  Reply post_text(const std::string& target, std::string body,
                  const std::optional<std::string>& token = std::nullopt) const;

 private:
  unsigned short port_;
};

}  // namespace lumaro::testing
