/*
 * Finds the route by path and then by method, runs its handler and turns a std::exception into the
 * internal-error envelope.
 */
#include "http/router.h"

#include <exception>
#include <iostream>

#include "http/envelope.h"

namespace lumaro::http {

void Router::add(std::string method, std::string path, Handler handler) {
  // Adding the same path and method again replaces the earlier handler.
  routes_[std::move(path)][std::move(method)] = std::move(handler);
}

Response Router::handle(const Request& request) const {
  Response response;
  const auto route = routes_.find(request.path);
  if (route == routes_.end()) {
    response = failure(not_found());
  } else if (request.method == "OPTIONS") {
    // Comes before the method lookup, so a handler added for OPTIONS is not reached.
    return cors_.preflight(request);
  } else if (const auto handler = route->second.find(request.method); handler == route->second.end()) {
    response = failure(method_not_allowed());
  } else {
    try {
      response = handler->second(request);
    } catch (const std::exception& error) {
      // The path only: bodies and headers may hold secrets.
      std::cerr << "error: " << request.method << ' ' << request.path << ": " << error.what() << std::endl;
      response = failure(internal_error());
    }
  }
  // Error envelopes pass here too, so they get the same CORS treatment as ordinary answers.
  cors_.decorate(request, response);
  return response;
}

}  // namespace lumaro::http
