#pragma once
// SecretBackend over the freedesktop Secret Service (gnome-keyring, KWallet) via libsecret.
#include "commands/secret_backend.hpp"

namespace lumaro {

class LibsecretBackend final : public SecretBackend {
 public:
  SecretLookup read(std::string_view service, std::string_view account) override;
  bool store(std::string_view service, std::string_view account, std::string_view secret) override;
  bool remove(std::string_view service, std::string_view account) override;
};

}  // namespace lumaro
