#include "http/client_address.h"

#include <boost/asio/ip/address.hpp>

namespace lumaro::http {
namespace {

std::string_view trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

}  // namespace

std::string client_address(ClientAddresses policy, std::string_view peer,
                           std::span<const std::string_view> forwarded_for) {
  if (policy != ClientAddresses::trusted_proxy || forwarded_for.empty()) return std::string(peer);
  // Several header lines form one list: the proxy's hop is the last entry of the last line.
  const auto line = forwarded_for.back();
  const auto comma = line.rfind(',');
  const auto hop = trim(comma == std::string_view::npos ? line : line.substr(comma + 1));
  boost::system::error_code error;
  const auto address = boost::asio::ip::make_address(std::string(hop), error);
  if (error) return std::string(peer);
  return address.to_string();
}

}  // namespace lumaro::http
