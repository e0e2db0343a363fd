/*
 * Compares a request's origin with the configured list, character for character, and adds
 * cross-origin headers on a match; a preflight builds on the same step as ordinary answers.
 */
#include "http/cors.h"

#include <algorithm>

namespace lumaro::http {

bool CorsPolicy::allows(const std::string& origin) const {
  return !origin.empty() && std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

void CorsPolicy::decorate(const Request& request, Response& response) const {
  // Added for refused origins too, so a cache does not reuse one origin's answer for another.
  response.headers.emplace_back("Vary", "Origin");
  if (!allows(request.origin)) return;
  response.headers.emplace_back("Access-Control-Allow-Origin", request.origin);
}

Response CorsPolicy::preflight(const Request& request) const {
  Response response{204, {}, {}};
  decorate(request, response);
  if (allows(request.origin)) {
    response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
    response.headers.emplace_back("Access-Control-Max-Age", "600");
  }
  return response;
}

}  // namespace lumaro::http
