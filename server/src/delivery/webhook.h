// A small HTTP(S) client for the webhook sink: one POST of JSON, bounded in time.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace lumaro::delivery {

struct WebhookTarget {
  bool tls = false;
  std::string host;
  std::string port;
  std::string target;  // path and query
};

// http://host[:port]/path or https://…; throws std::invalid_argument otherwise.
WebhookTarget parse_webhook_url(std::string_view url);
// True when the gateway answered 2xx within `limit` (name lookup, connection,
// TLS, sending and the answer together).
bool post_json(const WebhookTarget& target, const std::string& body,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace lumaro::delivery
