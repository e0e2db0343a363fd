// Maps method and path to a handler; answers 404, 405 and CORS preflights itself.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "http/cors.h"
#include "http/message.h"

namespace lumaro::http {

using Handler = std::function<Response(const Request&)>;

class Router {
 public:
  explicit Router(CorsPolicy cors) : cors_(std::move(cors)) {}
  void add(std::string method, std::string path, Handler handler);
  // Never throws: a handler's exception becomes a 500 envelope.
  Response handle(const Request& request) const;
  const CorsPolicy& cors() const { return cors_; }

 private:
  CorsPolicy cors_;
  std::map<std::string, std::map<std::string, Handler>> routes_;  // path → method → handler
};

}  // namespace lumaro::http
