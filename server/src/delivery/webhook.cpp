#include "delivery/webhook.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/version.hpp>
#include <chrono>
#include <iostream>
#include <stdexcept>

namespace lumaro::delivery {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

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

// Blocking reads and writes ignore a stream's expiry, so the socket itself gets the bound.
void bound_socket_waits(asio::ip::tcp::socket& socket) {
  timeval limit{10, 0};
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

template <typename Stream>
bool exchange(Stream& stream, const WebhookTarget& target, const std::string& body) {
  http::request<http::string_body> request{http::verb::post, target.target, 11};
  request.set(http::field::host, target.host);
  request.set(http::field::content_type, "application/json");
  request.set(http::field::user_agent, "lumaro-server");
  request.body() = body;
  request.prepare_payload();
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  return response.result_int() >= 200 && response.result_int() < 300;
}

}  // namespace

bool post_json(const WebhookTarget& target, const std::string& body) {
  try {
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    const auto endpoints = resolver.resolve(target.host, target.port);
    if (!target.tls) {
      beast::tcp_stream stream(io);
      stream.expires_after(std::chrono::seconds(10));
      stream.connect(endpoints);
      bound_socket_waits(stream.socket());
      return exchange(stream, target, body);
    }
    asio::ssl::context context(asio::ssl::context::tls_client);
    context.set_default_verify_paths();
    context.set_verify_mode(asio::ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(io, context);
    SSL_set_tlsext_host_name(stream.native_handle(), target.host.c_str());
    stream.set_verify_callback(asio::ssl::host_name_verification(target.host));
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
    beast::get_lowest_layer(stream).connect(endpoints);
    bound_socket_waits(beast::get_lowest_layer(stream).socket());
    stream.handshake(asio::ssl::stream_base::client);
    return exchange(stream, target, body);
  } catch (const std::exception& error) {
    // Never the body: it holds the code.
    std::cerr << "webhook " << target.host << ": " << error.what() << std::endl;
    return false;
  }
}

}  // namespace lumaro::delivery
