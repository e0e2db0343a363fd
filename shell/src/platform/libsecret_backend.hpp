#pragma once
// SecretBackend over the freedesktop Secret Service (gnome-keyring, KWallet) via libsecret.
#include <chrono>

#include "commands/secret_backend.hpp"

namespace lumaro {

class LibsecretBackend final : public SecretBackend {
 public:
  /// How long one read, store or remove may wait for the service before it fails.
  static constexpr std::chrono::milliseconds default_time_limit{10'000};

  explicit LibsecretBackend(std::chrono::milliseconds time_limit = default_time_limit) : time_limit_(time_limit) {}
  SecretLookup read(std::string_view service, std::string_view account) override;
  bool store(std::string_view service, std::string_view account, std::string_view secret) override;
  bool remove(std::string_view service, std::string_view account) override;

 private:
  std::chrono::milliseconds time_limit_;
};

}  // namespace lumaro
