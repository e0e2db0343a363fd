// The vault against the real Secret Service. The native suite script runs this
// inside a private D-Bus session with a throwaway, unlocked gnome-keyring.
#include "platform/libsecret_backend.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "vault_contract.hpp"

namespace lumaro::testing {
namespace {

bool private_keyring() { return std::getenv("LUMARO_SECRET_SERVICE_TEST") != nullptr; }

INSTANTIATE_TEST_SUITE_P(SecretService, VaultContract, ::testing::Values(BackendFactory([] {
                           // Never the developer's own keyring.
                           if (!private_keyring()) return std::unique_ptr<SecretBackend>();
                           return std::unique_ptr<SecretBackend>(std::make_unique<LibsecretBackend>());
                         })),
                         [](const auto&) { return std::string("Libsecret"); });

}  // namespace
}  // namespace lumaro::testing
