// The HTTP layer's limits, time-outs and CORS against the real service process.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>

#include "harness/http_client.h"
#include "harness/server_process.h"
#include "harness/sign_in.h"

namespace lumaro::testing {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

// The socket keeps using io, so the caller's io_context must outlive it.
tcp::socket connect(asio::io_context& io, unsigned short port) {
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  return socket;
}

// Everything the service sends until it closes the connection.
std::string read_until_closed(tcp::socket& socket) {
  // Any error ends the loop, including the normal end of file, and the bytes of that last read are
  // still appended. There is no time limit, so the caller depends on the service closing the
  // connection.
  std::string received;
  boost::system::error_code ec;
  char chunk[4096];
  while (!ec) {
    const auto n = socket.read_some(asio::buffer(chunk), ec);
    received.append(chunk, n);
  }
  return received;
}

// Signs in first and sends the valid token each time, so the refusals come from size and not from
// missing authorisation.
TEST(HttpLimits, OversizedRequestsAreRefusedWithTheirStatus) {
  ServerProcess server;
  HttpClient client(server.port());
  const auto session = sign_in_with_sms(server, fresh_phone());

  // 64 MiB plus one byte, 67,108,865 in all, just over the push limit.
  const auto huge_push = client.post_text("/account/sync/push", std::string(64u * 1024 * 1024 + 1, ' '), session.token);
  EXPECT_EQ(huge_push.status, 413u);
  EXPECT_EQ(huge_push.error(), "payload_too_large");

  // Only the push may exceed 1 MiB.
  const auto big_name = client.post_text("/account/me/display-name", std::string(1024 * 1024 + 1, ' '), session.token);
  EXPECT_EQ(big_name.status, 413u);
  // Valid JSON of a little over 2 MiB: too large for the display name route, but accepted as a
  // push. It shows that the limit depends on the route.
  std::string padded = R"({"data":{},"baseVer":0,"pad":")" + std::string(2 * 1024 * 1024, 'x') + "\"}";
  EXPECT_EQ(client.post_text("/account/sync/push", padded, session.token).status, 200u);

  // A single header of 9000 characters on a request without a body, so the header limit alone can
  // refuse it.
  Call big_headers{"GET", "/account/me", {}, session.token, {{"X-Padding", std::string(9000, 'x')}}};
  const auto headers = client.send(big_headers);
  EXPECT_EQ(headers.status, 431u);
  EXPECT_EQ(headers.error(), "headers_too_large");

  // The service still answers afterwards.
  EXPECT_EQ(client.get("/account/me", session.token).status, 200u);
}

// The request promises 100 bytes of body and sends 9, so the service waits for 91 that never come.
// The two-second read time-out has to end that wait.
TEST(HttpLimits, AClientThatStallsMidBodyIsDroppedAtTheTimeout) {
  ServerProcess server({"--read-timeout=2"});
  asio::io_context io;
  auto socket = connect(io, server.port());
  const std::string partial =
      "POST /account/auth/sms/send HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Content-Length: 100\r\n\r\n{\"phone\":";
  asio::write(socket, asio::buffer(partial));
  // Returning at all shows that the connection was closed; the checks below show that an answer
  // came first.
  const auto reply = read_until_closed(socket);
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 408")) << reply;
  EXPECT_NE(reply.find("request_timeout"), std::string::npos);
  // Other clients were served all along.
  EXPECT_EQ(HttpClient(server.port()).post("/account/auth/sms/send", {{"phone", fresh_phone()}}).status, 200u);
}

TEST(HttpLimits, ConnectionsOverTheCapAreAnswered503) {
  // The read time-out of 300 seconds outlasts the 60-second loop below, so the idle connection is
  // not dropped and its slot freed during the test.
  ServerProcess server({"--max-connections=1", "--read-timeout=300"});
  asio::io_context io;
  auto held = connect(io, server.port());  // holds the only slot, idle
  // connect() can succeed before the service has accepted the connection, so an early try may
  // still be served. The loop repeats until the cap shows or a minute has passed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string reply;
  while (std::chrono::steady_clock::now() < deadline) {
    auto socket = connect(io, server.port());
    // Closed after the answer, so a try that was served does not wait out the idle time-out.
    const std::string request = "GET /account/me HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    boost::system::error_code ec;
    // The error is ignored because the service may refuse and close before it has read the
    // request; the reply decides.
    asio::write(socket, asio::buffer(request), ec);
    reply = read_until_closed(socket);
    if (reply.starts_with("HTTP/1.1 503")) break;
  }
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 503")) << reply;
  EXPECT_NE(reply.find("service_unavailable"), std::string::npos);
}

TEST(HttpLimits, CorsAnswersOnlyTheConfiguredOrigins) {
  ServerProcess server({"--cors-origin=http://allowed.test"});
  HttpClient client(server.port());
  // What a browser sends before a cross-origin POST: the page's origin and the method it wants to
  // use.
  const Call preflight{"OPTIONS",
                       "/account/sync/push",
                       {},
                       std::nullopt,
                       {{"Origin", "http://allowed.test"}, {"Access-Control-Request-Method", "POST"}}};
  const auto allowed = client.send(preflight);
  EXPECT_EQ(allowed.status, 204u);
  // The header map is case-sensitive and at() throws on a missing key, so this also requires the
  // header to be present in this spelling.
  EXPECT_EQ(allowed.headers.at("Access-Control-Allow-Origin"), "http://allowed.test");
  EXPECT_NE(allowed.headers.at("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);

  // Differs from the preflight above in its origin alone, so the missing header can have no other
  // cause.
  auto other = preflight;
  other.headers["Origin"] = "http://evil.test";
  EXPECT_EQ(client.send(other).headers.count("Access-Control-Allow-Origin"), 0u);

  // Error replies need the CORS header as well, or a browser would hide the 401 from the page's
  // script.
  const auto error = client.send(Call{"GET", "/account/me", {}, std::nullopt, {{"Origin", "http://allowed.test"}}});
  EXPECT_EQ(error.status, 401u);
  EXPECT_EQ(error.headers.at("Access-Control-Allow-Origin"), "http://allowed.test");

  const auto missing = client.get("/account/nothing-here");
  EXPECT_EQ(missing.status, 404u);
  EXPECT_EQ(missing.error(), "route_not_found");
  // The path exists but not for GET, which gives 405 where an unknown path gives 404.
  EXPECT_EQ(client.get("/account/sync/push").status, 405u);
}

}  // namespace
}  // namespace lumaro::testing
