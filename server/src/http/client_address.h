// Which address a request counts as coming from, for the per-client throttles.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lumaro::http {

// Behind a reverse proxy every connection comes from the proxy. When the
// operator says the proxy is trusted (it overwrites X-Forwarded-For with the
// address it saw), the last hop of that header is the client; a client's own
// X-Forwarded-For is never believed otherwise.
enum class ClientAddresses { socket_peer, trusted_proxy };

// `forwarded_for` holds the X-Forwarded-For field values in the order received.
// Falls back to the peer when the header is missing or its last hop is not an
// IP address.
std::string client_address(ClientAddresses policy, std::string_view peer,
                           std::span<const std::string_view> forwarded_for);

}  // namespace lumaro::http
