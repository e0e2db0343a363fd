#include "web/csp.hpp"

namespace lumaro::csp {

std::string policy(Mode mode, std::string_view account_service_origin) {
  // Native calls travel through a script message handler, not a scheme or an HTTP
  // origin, and images are served from the page's own origin: no extra sources.
  std::string connect = "connect-src 'self'";
  if (mode == Mode::development) {
    connect.append(" ").append(dev_server_origin).append(" ").append(dev_server_socket);
  }
  connect.append(" ").append(provider_origins);
  connect.append(" ").append(account_service_origin);

  std::string text = "default-src 'self'; ";
  text.append(connect).append("; ");
  text.append("img-src 'self' data: blob:; ");
  text.append("style-src 'self' 'unsafe-inline'; ");
  text.append("font-src 'self' data:; ");
  // The dev server's hot-reload preamble is an inline script; release pages have none.
  text.append(mode == Mode::development ? "script-src 'self' 'unsafe-inline'; " : "script-src 'self'; ");
  text.append("frame-src ").append(account_service_origin).append(" ").append(wechat_login_origin).append("; ");
  text.append("object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
  return text;
}

}  // namespace lumaro::csp
