/*
 * Runs the shared vault contract against the in-memory backend, then checks how the account store
 * reports a backend that cannot be reached.
 */
#include "fake_backends.hpp"
#include "vault_contract.hpp"

namespace lumaro::testing {
namespace {

INSTANTIATE_TEST_SUITE_P(InMemory, VaultContract, ::testing::Values(BackendFactory([] {
                           return std::unique_ptr<SecretBackend>(std::make_unique<MemorySecretBackend>());
                         })),
                         [](const auto&) { return std::string("Memory"); });

// An item is stored first, so a read that answered "no item" would be hiding a real one. Token
// calls and key calls each have their own error code.
TEST(Vault, AnUnavailableStoreIsAFailureNeverNoItem) {
  MemorySecretBackend backend;
  backend.items[{"vesko-corpus", "account-session"}] = "kept";
  backend.unavailable = true;
  expect_error(account_store::read_token(backend), "account_storage_unavailable");
  expect_error(account_store::write_token(backend, "t"), "account_storage_unavailable");
  expect_error(account_store::delete_token(backend), "account_storage_unavailable");
  expect_error(account_store::read_ai_key(backend, "vesko-corpus"), "ai_key_storage_unavailable");
  expect_error(account_store::write_ai_key(backend, "vesko-corpus", "k"), "ai_key_storage_unavailable");
  // An empty key still reaches the store and meets its failure, unlike the empty token below.
  expect_error(account_store::write_ai_key(backend, "vesko-corpus", ""), "ai_key_storage_unavailable");
  // Length is checked before the store is touched.
  expect_error(account_store::write_token(backend, ""), "invalid_account_session");
}

}  // namespace
}  // namespace lumaro::testing
