// The webhook code sink's POST, against a listener standing in for the gateway.
#include "delivery/webhook.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "delivery/code_sink.h"
#include "harness/gateway_listener.h"

namespace lumaro::delivery {
namespace {

using testing::GatewayListener;

// Checks webhook delivery at three levels: a sink built from its configuration string, the bare
// JSON POST, and the URL parser. The listener plays the gateway, answering with a chosen status or
// not at all, and records the request so the test can inspect what was sent.
TEST(Webhook, PostsTheCodeAsJsonToTheConfiguredPath) {
  GatewayListener gateway(200);
  auto sink = make_code_sink("webhook:" + gateway.url("/sms/send?key=k1"));
  EXPECT_TRUE(sink->deliver("sms", "13800138000", "123456"));
  const auto received = gateway.wait_for_request();
  ASSERT_TRUE(received);
  EXPECT_EQ(received->method, "POST");
  // The query string has to survive, since it is part of the configured URL.
  EXPECT_EQ(received->target, "/sms/send?key=k1");
  EXPECT_EQ(received->content_type, "application/json");
  EXPECT_EQ(nlohmann::json::parse(received->body),
            (nlohmann::json{{"channel", "sms"}, {"to", "13800138000"}, {"code", "123456"}}));
}

TEST(Webhook, AGatewayThatFailsOrNeverAnswersIsAFailedDelivery) {
  GatewayListener refusing(500);
  EXPECT_FALSE(post_json(parse_webhook_url(refusing.url("/")), "{}"));

  // Held for at most the limit, then given up on.
  GatewayListener silent(GatewayListener::kNeverAnswer);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(post_json(parse_webhook_url(silent.url("/")), "{}", std::chrono::milliseconds(300)));
  // The request did arrive, so the failure above comes from the missing answer and not from a
  // failed connection.
  EXPECT_TRUE(silent.wait_for_request());
  // The bound is far above the 300 ms limit, so a slow machine does not fail the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(Webhook, Urls) {
  const auto plain = parse_webhook_url("http://gateway.example:8080/a/b?c=d");
  EXPECT_FALSE(plain.tls);
  EXPECT_EQ(plain.host, "gateway.example");
  EXPECT_EQ(plain.port, "8080");
  EXPECT_EQ(plain.target, "/a/b?c=d");
  const auto secure = parse_webhook_url("https://gateway.example");
  EXPECT_TRUE(secure.tls);
  // Without a port https falls back to 443, and without a path the target becomes "/".
  EXPECT_EQ(secure.port, "443");
  EXPECT_EQ(secure.target, "/");
  // In turn: an unsupported scheme, no scheme, and an empty host.
  for (const auto* bad : {"ftp://x/", "gateway.example/x", "http:///x"}) {
    EXPECT_THROW(parse_webhook_url(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace lumaro::delivery
