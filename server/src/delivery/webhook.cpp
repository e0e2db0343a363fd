/*
 * Sends one JSON POST to a gateway and reports whether it answered with success. The URL is first
 * split into the parts needed for connecting and for the request. The blocking post_json then runs
 * a coroutine on a private io_context, which resolves the host, connects, adds TLS if asked, and
 * hands the stream to a shared request and answer step. Network errors travel as exceptions to the
 * completion handler, which turns them into false and a log line.
 */
#include "delivery/webhook.h"

// clang-format off
#include <utility>  // first: Boost 1.74's awaitable.hpp uses std::exchange without including it
// clang-format on

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/version.hpp>
#include <chrono>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace lumaro::delivery {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// Splits the text without decoding it. For http, host:8080/send gives port 8080 and target /send,
// while a plain host gives port 80 and target /.
WebhookTarget parse_webhook_url(std::string_view url) {
  WebhookTarget target;
  if (url.starts_with("https://")) {
    target.tls = true;
    url.remove_prefix(8);
  } else if (url.starts_with("http://")) {
    url.remove_prefix(7);
  } else {
    throw std::invalid_argument("the webhook URL must start with http:// or https://");
  }
  const auto slash = url.find('/');
  const auto authority = url.substr(0, slash);
  target.target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
    target.host = std::string(authority.substr(0, colon));
    target.port = std::string(authority.substr(colon + 1));
  } else {
    target.host = std::string(authority);
    target.port = target.tls ? "443" : "80";
  }
  if (target.host.empty() || target.port.empty()) throw std::invalid_argument("the webhook URL has no host");
  return target;
}

namespace {

using asio::awaitable;
using asio::use_awaitable;

// Works on a plain or a TLS stream that is already connected. Deadlines belong to the caller,
// which sets them on the stream beforehand.
template <typename Stream>
awaitable<bool> exchange(Stream& stream, const WebhookTarget& target, const std::string& body) {
  http::request<http::string_body> request{http::verb::post, target.target, 11};
  request.set(http::field::host, target.host);
  request.set(http::field::content_type, "application/json");
  request.set(http::field::user_agent, "lumaro-server");
  request.body() = body;
  // Must follow the body, since it derives Content-Length from it.
  request.prepare_payload();
  co_await http::async_write(stream, request, use_awaitable);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> response;
  // A longer answer makes the read fail, and the delivery then counts as failed.
  response.body_limit(64 * 1024);  // a gateway's answer is a few words
  co_await http::async_read(stream, buffer, response, use_awaitable);
  const auto status = response.get().result_int();
  // Redirects are not followed, so a 302 counts as refused.
  co_return status >= 200 && status < 300;
}

// Every step (resolve, connect, handshake, send, answer) runs against one
// deadline, so a gateway that never answers cannot hold the request for long.
awaitable<bool> post(const WebhookTarget& target, const std::string& body,
                     std::chrono::steady_clock::time_point deadline) {
  auto executor = co_await asio::this_coro::executor;
  asio::ip::tcp::resolver resolver(executor);
  const auto endpoints = co_await resolver.async_resolve(target.host, target.port, use_awaitable);
  if (!target.tls) {
    beast::tcp_stream stream(executor);
    // Set once, this deadline covers connecting, sending and reading on this stream.
    stream.expires_at(deadline);
    co_await stream.async_connect(endpoints, use_awaitable);
    co_return co_await exchange(stream, target, body);
  }
  asio::ssl::context context(asio::ssl::context::tls_client);
  context.set_default_verify_paths();
  context.set_verify_mode(asio::ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(executor, context);
  // Tells the server which host is wanted before it picks its certificate, which matters where
  // several share one address.
  SSL_set_tlsext_host_name(stream.native_handle(), target.host.c_str());
  // Verifying the chain alone would accept a valid certificate issued for another host.
  stream.set_verify_callback(asio::ssl::host_name_verification(target.host));
  beast::get_lowest_layer(stream).expires_at(deadline);
  co_await beast::get_lowest_layer(stream).async_connect(endpoints, use_awaitable);
  co_await stream.async_handshake(asio::ssl::stream_base::client, use_awaitable);
  co_return co_await exchange(stream, target, body);
}

}  // namespace

// Blocks the calling thread while the exchange runs. The coroutine keeps references to `target`
// and `body`, which stay alive because it cannot outlast this call's io_context.
bool post_json(const WebhookTarget& target, const std::string& body, std::chrono::milliseconds limit) {
  // Empty until the handler runs, which tells a timeout from a false answer.
  std::optional<bool> delivered;
  std::string failure;
  // Declared after the two results, so it is destroyed before them along with a coroutine still
  // waiting.
  asio::io_context io;
  asio::co_spawn(io, post(target, body, std::chrono::steady_clock::now() + limit),
                 [&](std::exception_ptr error, bool answered) {
                   if (!error) {
                     delivered = answered;
                     return;
                   }
                   try {
                     std::rethrow_exception(error);
                   } catch (const std::exception& e) {
                     failure = e.what();
                   }
                   delivered = false;
                 });
  // The resolver has no deadline of its own: the run itself is bounded too.
  io.run_for(limit);
  if (!delivered) failure = "no answer in time";
  // Never the body: it holds the code.
  if (!delivered.value_or(false)) {
    // No failure text means the gateway did answer, but outside 2xx.
    std::cerr << "webhook " << target.host << ": " << (failure.empty() ? "refused" : failure) << std::endl;
  }
  return delivered.value_or(false);
}

}  // namespace lumaro::delivery
