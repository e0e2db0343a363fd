// Envelopes, routing, CORS and the command line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "http/client_address.h"
#include "http/envelope.h"
#include "http/router.h"

namespace lumaro::http {
namespace {

using nlohmann::json;

// failure() has two shapes. By default "error" carries the code, as in "rate_limited"; with the
// fourth argument true, "error" carries the message and the code moves to "code".
TEST(Envelope, SuccessAndFailureShapes) {
  EXPECT_EQ(json::parse(success({{"sent", true}}).body), (json{{"success", true}, {"data", {{"sent", true}}}}));
  // success_written lets the callback append raw JSON to the output, and the envelope must still
  // close around it. Comparing parsed values ignores key order and spacing.
  EXPECT_EQ(json::parse(success_written([](std::string& out) { out += R"({"a":[1]})"; }).body),
            (json{{"success", true}, {"data", {{"a", {1}}}}}));
  const auto account = failure({429, "rate_limited", "操作过于频繁，请稍后再试"});
  EXPECT_EQ(account.status, 429u);
  EXPECT_EQ(json::parse(account.body).at("error"), "rate_limited");
  const auto sync = failure({400, "too_many_ids", "一次最多删除 1000 个对话", true});
  EXPECT_EQ(json::parse(sync.body).at("error"), "一次最多删除 1000 个对话");
  EXPECT_EQ(json::parse(sync.body).at("code"), "too_many_ids");
}

// Shows the fallbacks around the handlers: an unknown path gives 404, a known path with another
// method 405, and a handler that throws 500.
TEST(Router, AnswersUnknownRoutesMethodsAndFailingHandlers) {
  Router router{CorsPolicy({"lumaro://app"})};
  router.add("GET", "/ok", [](const Request&) { return success(json::object()); });
  router.add("GET", "/boom", [](const Request&) -> Response { throw std::runtime_error("secret detail"); });
  // Builds a request with nothing but method and path, so the status depends on those two.
  const auto status = [&](std::string method, std::string path) {
    return router.handle(Request{std::move(method), std::move(path), {}, {}, {}, {}, {}}).status;
  };
  EXPECT_EQ(status("GET", "/ok"), 200u);
  EXPECT_EQ(status("GET", "/missing"), 404u);
  EXPECT_EQ(status("POST", "/ok"), 405u);
  // No OPTIONS handler was added; the router answers it itself.
  EXPECT_EQ(status("OPTIONS", "/ok"), 204u);
  const auto boom = router.handle(Request{"GET", "/boom", {}, {}, {}, {}, {}});
  EXPECT_EQ(boom.status, 500u);
  // The exception's text must stay out of the reply.
  EXPECT_EQ(boom.body.find("secret detail"), std::string::npos);
}

// The result is empty both for a missing parameter and for one without a value, so the found flag
// is what tells them apart.
TEST(Query, Parameters) {
  bool found = false;
  EXPECT_EQ(query_parameter("since=12&x=1", "since", &found), "12");
  EXPECT_TRUE(found);
  EXPECT_EQ(query_parameter("x=1&since=", "since", &found), "");
  EXPECT_TRUE(found);
  // "sincere" starts with "since", so a prefix comparison would wrongly match here.
  EXPECT_EQ(query_parameter("sincere=1", "since", &found), "");
  EXPECT_FALSE(found);
}

TEST(Options, DefaultsAndFlags) {
  // parse_options takes argc and argv as main does, with the program name first.
  const char* none[] = {"lumaro-server"};
  const auto defaults = app::parse_options(1, none);
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->listen.host, "127.0.0.1");
  EXPECT_EQ(defaults.options->cors_origins.size(), 3u);
  // Checks the scheme and the end of the path, leaving the directory in between open.
  EXPECT_TRUE(defaults.options->database.starts_with("sqlite:"));
  EXPECT_TRUE(defaults.options->database.ends_with("/com.vesko.corpus/server/lumaro-server.db"));

  EXPECT_EQ(defaults.options->client_addresses, ClientAddresses::socket_peer);

  // Mixes the "--flag value" and "--flag=value" forms, and the switch without a value, in one
  // command line.
  const char* flags[] = {"lumaro-server",
                         "--trust-proxy",
                         "--listen",
                         "0.0.0.0:0",
                         "--cors-origin=a://b",
                         "--cors-origin",
                         "c://d",
                         "--max-codes-per-address-per-minute",
                         "0",
                         "--database",
                         "sqlite:/tmp/x.db"};
  // The count must equal the number of entries in flags; change both together.
  const auto parsed = app::parse_options(11, flags);
  ASSERT_TRUE(parsed.options) << parsed.message;
  EXPECT_EQ(parsed.options->listen.port, 0);
  // Repeated origins add up in order, and together they replace the three defaults.
  EXPECT_EQ(parsed.options->cors_origins, (std::vector<std::string>{"a://b", "c://d"}));
  EXPECT_EQ(parsed.options->throttles.codes_per_address_per_minute, 0);
  EXPECT_EQ(parsed.options->client_addresses, ClientAddresses::trusted_proxy);

  // Each flag is tried alone, so a refusal can be traced to it. "--trust-proxy=yes" fails although
  // the bare switch was accepted above.
  for (const auto* bad : {"--listen=nowhere", "--database=mysql://x", "--code-sink=pigeon", "--threads=-1",
                          "--tls-cert=a.pem", "--unknown", "--trust-proxy=yes"}) {
    const char* argv[] = {"lumaro-server", bad};
    EXPECT_FALSE(app::parse_options(2, argv).options) << bad;
  }
}

TEST(ClientAddress, ForwardedForCountsOnlyBehindATrustedProxy) {
  struct Case {
    ClientAddresses policy;
    // One element for each header line; a single line can itself hold a comma-separated list.
    std::vector<std::string_view> forwarded_for;
    std::string expected;
  };
  using enum ClientAddresses;
  const Case cases[] = {
      {socket_peer, {"203.0.113.7"}, "10.0.0.1"},  // a client's own header is never believed
      {trusted_proxy, {}, "10.0.0.1"},
      {trusted_proxy, {"203.0.113.7"}, "203.0.113.7"},
      // What the client wrote comes first; the proxy appends the address it saw.
      {trusted_proxy, {"1.2.3.4, 203.0.113.7"}, "203.0.113.7"},
      {trusted_proxy, {"1.2.3.4", " 203.0.113.7 "}, "203.0.113.7"},
      {trusted_proxy, {"2001:db8::1"}, "2001:db8::1"},
      {trusted_proxy, {"203.0.113.7, not-an-address"}, "10.0.0.1"},
      {trusted_proxy, {""}, "10.0.0.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(client_address(c.policy, "10.0.0.1", c.forwarded_for), c.expected)
        << (c.forwarded_for.empty() ? "(none)" : c.forwarded_for.back());
  }
}

}  // namespace
}  // namespace lumaro::http
