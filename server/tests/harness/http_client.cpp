/*
 * Sends one HTTP/1.1 request over a fresh loopback connection and blocks until the whole reply is
 * read. The get and post helpers build a Call and hand it to send(), which turns the answer into a
 * Reply with status, text, headers and parsed JSON. Connection and transfer errors leave send() as
 * exceptions, while an HTTP error status is an ordinary Reply.
 */
#include "harness/http_client.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace lumaro::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

Reply HttpClient::send(const Call& call) const {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
  http::request<http::string_body> request{http::string_to_verb(call.method), call.target, 11};
  request.set(http::field::host, "127.0.0.1");
  if (call.token) request.set(http::field::authorization, "Bearer " + *call.token);
  if (call.method == "POST") request.set(http::field::content_type, "application/json");
  // Set after the defaults, so a caller's header replaces one of the same name, such as Host.
  for (const auto& [name, value] : call.headers) request.set(name, value);
  request.body() = call.body;
  // Derives Content-Length from the body, so it must follow the body assignment.
  request.prepare_payload();
  http::write(stream, request);

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // Raises Beast's default body limit to 1 GiB, so that a large reply does not fail the read.
  parser.body_limit(1024u * 1024 * 1024);
  http::read(stream, buffer, parser);
  const auto& response = parser.get();
  Reply reply;
  reply.status = response.result_int();
  reply.body = response.body();
  // With exceptions off, bad JSON yields a discarded value, which becomes null below.
  reply.json = nlohmann::json::parse(reply.body, nullptr, false);
  if (reply.json.is_discarded()) reply.json = nullptr;
  for (const auto& field : response) {
    // A header that is repeated keeps its last value.
    reply.headers[std::string(field.name_string())] = std::string(field.value());
  }
  beast::error_code ignored;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  return reply;
}

Reply HttpClient::get(const std::string& target, const std::optional<std::string>& token) const {
  return send(Call{"GET", target, {}, token, {}});
}

Reply HttpClient::post(const std::string& target, const nlohmann::json& body,
                       const std::optional<std::string>& token) const {
  return send(Call{"POST", target, body.dump(), token, {}});
}

Reply HttpClient::post_text(const std::string& target, std::string body,
                            const std::optional<std::string>& token) const {
  // Sends the text untouched, so a test can post oversized or malformed bodies.
  return send(Call{"POST", target, std::move(body), token, {}});
}

}  // namespace lumaro::testing
