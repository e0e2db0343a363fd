// A tiny HTTP listener standing in for an SMS or e-mail gateway: it keeps each
// request it receives and answers with a fixed status, or never answers.
#pragma once

// clang-format off
#include <utility>  // first: Boost 1.74's awaitable.hpp uses std::exchange without including it
// clang-format on

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumaro::testing {

// Owned strings, because the Beast request they are copied from dies with its coroutine.
struct GatewayRequest {
  std::string method;
  std::string target;
  std::string content_type;
  std::string body;
};

// One background thread runs io_, and both coroutines run on it. The test's thread meets them at
// requests_, which is why mutex_ guards that vector while status_, fixed at construction, needs no
// lock.
class GatewayListener {
 public:
  // Zero is no HTTP status, so it can share the status argument without hiding a real answer.
  static constexpr unsigned kNeverAnswer = 0;

  // Port 0 lets the system pick a free port. The acceptor is bound and listening once the
  // initialisers are done, so port() and url() are valid as soon as the constructor returns.
  explicit GatewayListener(unsigned answer_status)
      : status_(answer_status), acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
    // Spawned before run() starts: an io_context without work would make run() return at once and
    // end the thread.
    boost::asio::co_spawn(io_, accept(), boost::asio::detached);
    thread_ = std::thread([this] { io_.run(); });
  }
  ~GatewayListener() {
    // stop() makes run() return even while an accept or a silent connection is pending. The join
    // must finish before the members that the coroutines use are destroyed.
    io_.stop();
    thread_.join();
  }
  GatewayListener(const GatewayListener&) = delete;
  GatewayListener& operator=(const GatewayListener&) = delete;

  unsigned short port() const { return acceptor_.local_endpoint().port(); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }

  // The first request received, waiting for it to arrive.
  std::optional<GatewayRequest> wait_for_request(std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::unique_lock lock(mutex_);
    // The predicate is tested under the lock first, so a request that came before the call is
    // returned without waiting. It stays in the vector, so a second call gives the same one.
    if (!arrived_.wait_for(lock, limit, [this] { return !requests_.empty(); })) return std::nullopt;
    return requests_.front();
  }

 private:
  using tcp = boost::asio::ip::tcp;

  static auto redirect(boost::beast::error_code& ec) {
    return boost::asio::redirect_error(boost::asio::use_awaitable, ec);
  }

  boost::asio::awaitable<void> accept() {
    for (;;) {
      auto socket = co_await acceptor_.async_accept(boost::asio::use_awaitable);
      // A coroutine for each connection keeps a silent one from blocking the next accept.
      boost::asio::co_spawn(io_, serve(std::move(socket)), boost::asio::detached);
    }
  }

  boost::asio::awaitable<void> serve(tcp::socket socket) {
    namespace http = boost::beast::http;
    boost::beast::flat_buffer buffer;
    http::request<http::string_body> request;
    boost::beast::error_code ec;
    co_await http::async_read(socket, buffer, request, redirect(ec));
    if (ec) co_return;
    {
      // Stored before any answer is written, so a sender that has its answer can rely on the
      // request being visible here. The lock is released before the next co_await.
      std::lock_guard lock(mutex_);
      requests_.push_back({std::string(request.method_string()), std::string(request.target()),
                           std::string(request[http::field::content_type]), request.body()});
    }
    arrived_.notify_all();
    if (status_ == kNeverAnswer) {
      // Hold the connection open, silent, until the caller gives up.
      char scratch[256];
      while (!ec) co_await socket.async_read_some(boost::asio::buffer(scratch), redirect(ec));
      co_return;
    }
    // 11 is Beast's notation for HTTP/1.1.
    http::response<http::string_body> response{static_cast<http::status>(status_), 11};
    response.body() = "{}";
    response.prepare_payload();
    co_await http::async_write(socket, response, redirect(ec));
  }

  unsigned status_;
  boost::asio::io_context io_;
  tcp::acceptor acceptor_;
  // Started in the constructor's body, when the members declared below it exist too.
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<GatewayRequest> requests_;
};

}  // namespace lumaro::testing
