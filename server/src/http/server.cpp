#include "http/server.h"

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <iostream>
#include <utility>
#include <vector>

#include "http/envelope.h"

namespace lumaro::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;
using asio::awaitable;

struct Server::State {
  asio::io_context& io;
  const Router& router;
  Limits limits;
  std::shared_ptr<asio::ssl::context> tls;
  ClientAddresses client_addresses;
  std::optional<tcp::acceptor> acceptor;
  std::atomic<std::size_t> connections{0};
};

namespace {

constexpr std::string_view kPushPath = "/account/sync/push";

std::string_view view(beast::string_view text) { return {text.data(), text.size()}; }

// Counts a connection for the connection cap from its accept until it closes. Taken
// in the accept loop, not when the connection's coroutine first runs: on a busy
// machine the next accept can come before that, and would slip past the cap.
class ConnectionSlot {
 public:
  explicit ConnectionSlot(std::atomic<std::size_t>& count) : count_(&count) { ++*count_; }
  ConnectionSlot(ConnectionSlot&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
  ConnectionSlot& operator=(ConnectionSlot&&) = delete;
  ~ConnectionSlot() {
    if (count_) --*count_;
  }

 private:
  std::atomic<std::size_t>* count_;
};

Request to_request(bhttp::request<bhttp::string_body>& message, const std::string& peer, ClientAddresses policy) {
  Request request;
  request.method = std::string(view(message.method_string()));
  const std::string_view target = view(message.target());
  const auto question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  request.authorization = std::string(view(message[bhttp::field::authorization]));
  request.origin = std::string(view(message[bhttp::field::origin]));
  std::vector<std::string_view> forwarded_for;
  for (auto [field, end] = message.equal_range("X-Forwarded-For"); field != end; ++field) {
    forwarded_for.push_back(view(field->value()));
  }
  request.client_address = client_address(policy, peer, forwarded_for);
  request.body = std::move(message.body());
  return request;
}

bhttp::response<bhttp::string_body> to_message(Response response, unsigned version, bool keep_alive) {
  bhttp::response<bhttp::string_body> message{static_cast<bhttp::status>(response.status), version};
  message.set(bhttp::field::server, "lumaro-server");
  if (!response.body.empty()) message.set(bhttp::field::content_type, "application/json; charset=utf-8");
  message.set(bhttp::field::cache_control, "no-store");
  for (auto& [name, value] : response.headers) message.set(name, value);
  message.body() = std::move(response.body);
  message.keep_alive(keep_alive);
  message.prepare_payload();
  return message;
}

template <typename Stream>
auto& lowest(Stream& stream) {
  return beast::get_lowest_layer(stream);
}

// A time limit on the connection's current read or write. On expiry it cancels
// the operation but leaves the socket open, so a 408 can still be written
// (a stream's own expiry would close the socket first).
class Deadline {
 public:
  explicit Deadline(beast::tcp_stream& stream) : stream_(stream), timer_(stream.get_executor()) {}

  void arm(std::chrono::steady_clock::duration limit) {
    expired_ = false;
    const auto generation = ++generation_;
    timer_.expires_after(limit);
    timer_.async_wait([this, generation](const beast::error_code& ec) {
      if (ec || generation != generation_) return;  // cancelled or re-armed: `this` may be gone
      expired_ = true;
      beast::error_code ignored;
      stream_.socket().cancel(ignored);
    });
  }
  void disarm() {
    ++generation_;
    timer_.cancel();
  }
  bool expired() const { return expired_; }

 private:
  beast::tcp_stream& stream_;
  asio::steady_timer timer_;
  std::uint64_t generation_ = 0;
  bool expired_ = false;
};

template <typename Stream>
awaitable<bool> write_response(Stream& stream, Deadline& deadline, const Server::State& state, Response response,
                               unsigned version, bool keep_alive) {
  auto message = to_message(std::move(response), version, keep_alive);
  beast::error_code ec;
  deadline.arm(state.limits.write_timeout);
  co_await bhttp::async_write(stream, message, asio::redirect_error(asio::use_awaitable, ec));
  deadline.disarm();
  co_return !ec;
}

// After answering a request whose body was not read (413, 431, 408), the client
// may still be sending: stop writing, read and drop what still comes for a
// while, so that closing does not reset the connection before our answer arrives.
template <typename Stream>
awaitable<void> linger_close(Stream& stream, Deadline& deadline, const Server::State& state) {
  beast::error_code ec;
  lowest(stream).socket().shutdown(tcp::socket::shutdown_send, ec);
  std::vector<char> scratch(64 * 1024);
  const auto until = std::chrono::steady_clock::now() + state.limits.read_timeout;
  while (std::chrono::steady_clock::now() < until) {
    deadline.arm(state.limits.read_timeout);
    co_await lowest(stream).async_read_some(asio::buffer(scratch), asio::redirect_error(asio::use_awaitable, ec));
    if (ec) break;
  }
  deadline.disarm();
  lowest(stream).close();
}

ApiError read_failure(const beast::error_code& ec, bool timed_out) {
  if (timed_out) return request_timeout();
  if (ec == bhttp::error::header_limit) return headers_too_large();
  if (ec == bhttp::error::body_limit) return payload_too_large();
  return ApiError{400, "bad_request", "请求格式错误"};
}

template <typename Stream>
awaitable<void> serve(Stream& stream, Deadline& deadline, std::shared_ptr<Server::State> state, std::string client) {
  const auto& limits = state->limits;
  beast::flat_buffer buffer;
  bool first = true;
  for (;;) {
    bhttp::request_parser<bhttp::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(limits.header_bytes));
    // The path decides the body limit; it is known once the header is in.
    parser.body_limit(std::max(limits.body_bytes, limits.push_body_bytes));
    beast::error_code ec;

    // Waiting for a request: the idle time-out, then closed without an answer. From
    // the first byte on, every read must make progress within the read time-out.
    bool started = buffer.size() > 0;
    deadline.arm(first || started ? limits.read_timeout : limits.idle_timeout);
    first = false;
    while (!parser.is_header_done()) {
      co_await bhttp::async_read_some(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
      if (ec) break;
      started = true;
      deadline.arm(limits.read_timeout);
    }
    // A read that fails on the request's first bytes (an oversized Content-Length)
    // still gets its answer; only a connection that sent nothing closes silently.
    if (ec && !started && !parser.got_some()) co_return;
    if (!ec && view(parser.get().target()).substr(0, kPushPath.size()) != kPushPath) {
      const auto length = parser.content_length();
      if (length && *length > limits.body_bytes) {
        ec = bhttp::error::body_limit;
      } else {
        parser.body_limit(limits.body_bytes);
      }
    }
    // Spare room after the body lets the JSON parser read it in place instead of copying it.
    if (const auto length = parser.content_length(); !ec && length) {
      parser.get().body().reserve(static_cast<std::size_t>(*length) + kBodyPadding);
    }
    while (!ec && !parser.is_done()) {
      deadline.arm(limits.read_timeout);
      co_await bhttp::async_read_some(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    }
    const bool timed_out = deadline.expired();
    deadline.disarm();
    if (!timed_out &&
        (ec == bhttp::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset)) {
      co_return;
    }
    if (ec) {
      auto response = failure(read_failure(ec, timed_out));
      Request partial;
      if (parser.is_header_done()) partial.origin = std::string(view(parser.get()[bhttp::field::origin]));
      state->router.cors().decorate(partial, response);
      if (co_await write_response(stream, deadline, *state, std::move(response), 11, false)) {
        co_await linger_close(stream, deadline, *state);
      }
      co_return;
    }

    auto message = parser.release();
    const bool keep_alive = message.keep_alive();
    auto response = state->router.handle(to_request(message, client, state->client_addresses));
    if (!co_await write_response(stream, deadline, *state, std::move(response), message.version(), keep_alive)) {
      co_return;
    }
    if (!keep_alive) break;
  }
  beast::error_code ignored;
  lowest(stream).socket().shutdown(tcp::socket::shutdown_send, ignored);
}

awaitable<void> refuse_busy(tcp::socket socket, std::shared_ptr<Server::State> state) {
  beast::tcp_stream stream(std::move(socket));
  Deadline deadline(stream);
  if (co_await write_response(stream, deadline, *state, failure(server_busy()), 11, false)) {
    co_await linger_close(stream, deadline, *state);
  }
}

// `slot` lives as long as the connection: it is released when this coroutine ends.
awaitable<void> run_connection(tcp::socket socket, [[maybe_unused]] ConnectionSlot slot,
                               std::shared_ptr<Server::State> state) {
  beast::error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  const std::string client = ec ? std::string("unknown") : remote.address().to_string();
  if (state->tls) {
    beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), *state->tls);
    Deadline deadline(lowest(stream));
    deadline.arm(state->limits.read_timeout);
    co_await stream.async_handshake(asio::ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, ec));
    deadline.disarm();
    if (ec) co_return;
    co_await serve(stream, deadline, state, client);
    deadline.arm(state->limits.write_timeout);
    co_await stream.async_shutdown(asio::redirect_error(asio::use_awaitable, ec));
    deadline.disarm();
  } else {
    beast::tcp_stream stream(std::move(socket));
    Deadline deadline(stream);
    co_await serve(stream, deadline, state, client);
  }
}

awaitable<void> accept_loop(std::shared_ptr<Server::State> state) {
  for (;;) {
    beast::error_code ec;
    auto socket = co_await state->acceptor->async_accept(asio::make_strand(state->io),
                                                         asio::redirect_error(asio::use_awaitable, ec));
    if (ec == asio::error::operation_aborted) co_return;
    if (ec) continue;  // e.g. out of descriptors for a moment
    auto executor = socket.get_executor();
    if (state->connections.load() >= state->limits.max_connections) {
      asio::co_spawn(executor, refuse_busy(std::move(socket), state), asio::detached);
    } else {
      asio::co_spawn(executor, run_connection(std::move(socket), ConnectionSlot(state->connections), state),
                     asio::detached);
    }
  }
}

}  // namespace

Server::Server(asio::io_context& io, const Router& router, Limits limits, std::shared_ptr<asio::ssl::context> tls,
               ClientAddresses client_addresses)
    : state_(std::make_shared<State>(io, router, limits, std::move(tls), client_addresses)) {}

tcp::endpoint Server::listen(const ListenAddress& address) {
  const auto ip = asio::ip::make_address(address.host);
  tcp::endpoint endpoint(ip, address.port);
  auto& acceptor = state_->acceptor.emplace(state_->io);
  acceptor.open(endpoint.protocol());
  acceptor.set_option(asio::socket_base::reuse_address(true));
  acceptor.bind(endpoint);
  acceptor.listen(asio::socket_base::max_listen_connections);
  return acceptor.local_endpoint();
}

void Server::start() { asio::co_spawn(state_->io, accept_loop(state_), asio::detached); }

}  // namespace lumaro::http
