#pragma once
// The operating system's secret store, reduced to what the vault needs. Items are
// identified by a service and an account name; secrets are opaque bytes.
#include <string>
#include <string_view>

namespace lumaro {

struct SecretLookup {
  enum class Status { found, absent, failed };
  Status status = Status::failed;
  std::string secret;
};

class SecretBackend {
 public:
  virtual ~SecretBackend() = default;
  /// `absent` only when the store is reachable and unlocked and holds no such item.
  virtual SecretLookup read(std::string_view service, std::string_view account) = 0;
  /// Creates or replaces the item; false on any failure.
  virtual bool store(std::string_view service, std::string_view account, std::string_view secret) = 0;
  /// True when the item is gone afterwards, including when it never existed.
  virtual bool remove(std::string_view service, std::string_view account) = 0;
};

}  // namespace lumaro
