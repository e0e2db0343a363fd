// A locked keyring must read as unavailable, never as "no item". Locking cannot be
// undone without a prompt, so this runs on its own after the other Secret Service
// tests (ctest fixture cleanup); the suite script starts a fresh keyring each run.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>

#include "commands/account_store.hpp"
#include "outcome_expect.hpp"
#include "platform/libsecret_backend.hpp"

namespace lumaro::testing {
namespace {

bool private_keyring() { return std::getenv("LUMARO_SECRET_SERVICE_TEST") != nullptr; }

TEST(SecretServiceLocked, ALockedKeyringIsUnavailableNotEmpty) {
  if (!private_keyring()) GTEST_SKIP() << "needs the private keyring of scripts/suites/native.sh";
  LibsecretBackend backend;
  ASSERT_TRUE(account_store::write_token(backend, "kept").ok());
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error);
  ASSERT_NE(service, nullptr);
  GList* collections = secret_service_get_collections(service);
  ASSERT_GE(secret_service_lock_sync(service, collections, nullptr, nullptr, &error), 1);
  g_list_free_full(collections, g_object_unref);
  g_object_unref(service);

  expect_error(account_store::read_token(backend), "account_storage_unavailable");
  expect_error(account_store::read_ai_key(backend, "vesko-corpus"), "ai_key_storage_unavailable");
  expect_error(account_store::write_token(backend, "new"), "account_storage_unavailable");
  expect_error(account_store::delete_token(backend), "account_storage_unavailable");
  expect_error(account_store::write_ai_key(backend, "vesko-corpus", ""), "ai_key_storage_unavailable");
}

}  // namespace
}  // namespace lumaro::testing
