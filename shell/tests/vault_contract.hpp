/*
 * Defines a parameterised suite that a test file includes and instantiates with a factory for its
 * own backend. The factory makes a new backend object for each test, and the tests go through the
 * account store functions, reaching past them to the backend where stored bytes or item names
 * matter. A real backend keeps its items between tests, so setup clears the ones used here.
 */
#pragma once
// The credential vault's behaviour, run against every SecretBackend: the
// in-memory one and the real Secret Service.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "commands/account_store.hpp"
#include "outcome_expect.hpp"

namespace lumaro::testing {

using BackendFactory = std::function<std::unique_ptr<SecretBackend>()>;

class VaultContract : public ::testing::TestWithParam<BackendFactory> {
 protected:
  void SetUp() override {
    backend = GetParam()();
    // A null backend means it can't be used in this environment. Skipping in SetUp also keeps the
    // test body from running, so the bodies may dereference the pointer freely.
    if (!backend) GTEST_SKIP() << "backend not available here";
    // Start from an empty vault: the items these tests use are removed first.
    ASSERT_TRUE(account_store::delete_token(*backend).ok());
    // An empty key deletes the item and succeeds when there is none. A test that stores a key for
    // another database must add its name here, or the key will survive into later tests.
    for (const char* database : {"vesko-corpus", "vesko-corpus-u-42"}) {
      ASSERT_TRUE(account_store::write_ai_key(*backend, database, "").ok());
    }
  }
  std::unique_ptr<SecretBackend> backend;
};

TEST_P(VaultContract, SessionTokenRoundTripsExactlyAndDeletesIdempotently) {
  expect_value(account_store::read_token(*backend), nullptr);
  // Outer blanks, a tab and non-ASCII text must come back unchanged: the token is neither trimmed
  // nor normalised.
  const std::string token = "  Bearer-ish token with blanks 令牌\t";
  expect_value(account_store::write_token(*backend, token), nullptr);
  expect_value(account_store::read_token(*backend), token);
  expect_value(account_store::write_token(*backend, "second"), nullptr);
  expect_value(account_store::read_token(*backend), "second");
  expect_value(account_store::delete_token(*backend), nullptr);
  // Deleting again with nothing stored is a success, so callers needn't check first.
  expect_value(account_store::delete_token(*backend), nullptr);
  expect_value(account_store::read_token(*backend), nullptr);
}

TEST_P(VaultContract, TokenLengthIsCountedInUtf8Bytes) {
  struct Case {
    std::string token;
    bool accepted;
  };
  const std::string han = "中";  // three bytes
  std::string han_8193;
  // 2731 characters of three bytes make 8193 bytes, one over the limit, although the character
  // count is far below it. Dropping one character and adding "ab" gives 8190 + 2 = 8192, which is
  // accepted.
  for (int i = 0; i < 2731; ++i) han_8193 += han;
  const Case cases[] = {
      {"", false},
      {"x", true},
      {std::string(8192, 'a'), true},
      {std::string(8193, 'a'), false},
      {han_8193, false},
      {han_8193.substr(3) + "ab", true},  // 8192 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token.size());
    // Stores a known token before each attempt, so a refused write can be shown to have changed
    // nothing.
    expect_value(account_store::write_token(*backend, "previous"), nullptr);
    const Outcome outcome = account_store::write_token(*backend, c.token);
    if (c.accepted) {
      expect_value(outcome, nullptr);
      expect_value(account_store::read_token(*backend), c.token);
    } else {
      expect_error(outcome, "invalid_account_session");
      // A refused write leaves the stored token in place.
      expect_value(account_store::read_token(*backend), "previous");
    }
  }
}

TEST_P(VaultContract, StoredDataThatIsNotUtf8IsAFailure) {
  // Goes straight to the backend to plant bytes that aren't UTF-8. Reading them must report the
  // storage error, not an absent item or damaged text.
  ASSERT_TRUE(backend->store(account_store::service, account_store::session_account, "\xff\xfe"));
  expect_error(account_store::read_token(*backend), "account_storage_unavailable");
  // These two bytes are an overlong encoding of NUL, which UTF-8 forbids even though they have the
  // shape of a two-byte sequence.
  ASSERT_TRUE(backend->store(account_store::service, "ai-api-key:vesko-corpus", "\xc0\x80"));
  expect_error(account_store::read_ai_key(*backend, "vesko-corpus"), "ai_key_storage_unavailable");
}

TEST_P(VaultContract, AiKeysArePerDatabaseAndAnEmptyKeyDeletes) {
  expect_value(account_store::read_ai_key(*backend, "vesko-corpus"), nullptr);
  expect_value(account_store::write_ai_key(*backend, "vesko-corpus", "sk-signed-out"), nullptr);
  // One database name is a prefix of the other, so a lookup or deletion that matched loosely would
  // mix up the two keys.
  expect_value(account_store::write_ai_key(*backend, "vesko-corpus-u-42", "sk-account"), nullptr);
  expect_value(account_store::read_ai_key(*backend, "vesko-corpus"), "sk-signed-out");
  expect_value(account_store::read_ai_key(*backend, "vesko-corpus-u-42"), "sk-account");

  expect_value(account_store::write_ai_key(*backend, "vesko-corpus", ""), nullptr);
  expect_value(account_store::write_ai_key(*backend, "vesko-corpus", ""), nullptr);
  expect_value(account_store::read_ai_key(*backend, "vesko-corpus"), nullptr);
  expect_value(account_store::read_ai_key(*backend, "vesko-corpus-u-42"), "sk-account");

  // An empty database name is refused with an error of its own for both reading and writing,
  // rather than being treated as one more database.
  expect_error(account_store::read_ai_key(*backend, ""), "database_required");
  expect_error(account_store::write_ai_key(*backend, "", "sk"), "database_required");
}

TEST_P(VaultContract, ItemsUseTheFixedServiceAndAccountNames) {
  expect_value(account_store::write_token(*backend, "t"), nullptr);
  expect_value(account_store::write_ai_key(*backend, "vesko-corpus", "k"), nullptr);
  // The names are spelled out instead of taken from the account store's constants: changing a
  // constant would leave items already stored under the old name unfound, and this test would then
  // fail.
  const SecretLookup session = backend->read("vesko-corpus", "account-session");
  const SecretLookup key = backend->read("vesko-corpus", "ai-api-key:vesko-corpus");
  EXPECT_EQ(session.status, SecretLookup::Status::found);
  EXPECT_EQ(session.secret, "t");
  EXPECT_EQ(key.status, SecretLookup::Status::found);
  EXPECT_EQ(key.secret, "k");
}

}  // namespace lumaro::testing
