// The HTTP(S) listener: Boost.Beast on a fixed pool of threads, one coroutine
// per connection, every limit of Limits enforced with the JSON envelope.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <optional>
#include <string>

#include "http/client_address.h"
#include "http/limits.h"
#include "http/router.h"

namespace lumaro::http {

struct ListenAddress {
  std::string host;
  unsigned short port = 0;
};

class Server {
 public:
  // `tls` set: every connection speaks HTTPS.
  Server(boost::asio::io_context& io, const Router& router, Limits limits,
         std::shared_ptr<boost::asio::ssl::context> tls,
         ClientAddresses client_addresses = ClientAddresses::socket_peer);
  // Binds and listens; returns the bound endpoint (port 0 picks a free one).
  boost::asio::ip::tcp::endpoint listen(const ListenAddress& address);
  // Starts accepting on the io_context's threads.
  void start();

  struct State;  // shared with the connections, defined in server.cpp

 private:
  std::shared_ptr<State> state_;
};

}  // namespace lumaro::http
