// The vault against a Secret Service that never answers. ctest runs this under a
// D-Bus session of its own, where the hanging service takes the name first.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "commands/account_store.hpp"
#include "hanging_secret_service.hpp"
#include "platform/libsecret_backend.hpp"

namespace lumaro::testing {
namespace {

using namespace std::chrono_literals;
namespace vault = account_store;

TEST(HungSecretService, EveryCallFailsWithTheVaultsErrorWithinItsTimeLimit) {
  const HangingSecretService service;
  ASSERT_TRUE(service.owns_name());
  LibsecretBackend backend(500ms);

  struct Case {
    const char* name;
    std::function<Outcome()> call;
    const char* error;
  };
  const Case cases[] = {
      {"token read", [&] { return vault::read_token(backend); }, "account_storage_unavailable"},
      {"token write", [&] { return vault::write_token(backend, "t"); }, "account_storage_unavailable"},
      {"token delete", [&] { return vault::delete_token(backend); }, "account_storage_unavailable"},
      {"key read", [&] { return vault::read_ai_key(backend, "vesko-corpus"); }, "ai_key_storage_unavailable"},
      {"key write", [&] { return vault::write_ai_key(backend, "vesko-corpus", "k"); }, "ai_key_storage_unavailable"},
      {"key delete", [&] { return vault::write_ai_key(backend, "vesko-corpus", ""); }, "ai_key_storage_unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = c.call();
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.error);
    // D-Bus itself gives up on a call after 25 s; the vault's own limit ends it first.
    EXPECT_LT(took, 15s);
  }
}

}  // namespace
}  // namespace lumaro::testing
