/*
 * Maps vault operations onto a secret backend and turns its answers into outcomes the page can
 * read. Items share one service name and differ by account: a fixed one for the session token, and
 * one derived from the database name for each AI key. Input is checked before the backend is
 * touched, and backend failures are reported as fixed error codes.
 */
#include "commands/account_store.hpp"

#include <string>

#include "commands/utf8.hpp"

namespace lumaro::account_store {
namespace {

constexpr std::string_view account_unavailable = "account_storage_unavailable";
constexpr std::string_view ai_key_unavailable = "ai_key_storage_unavailable";

Outcome read_item(SecretBackend& backend, std::string_view account, std::string_view unavailable) {
  const SecretLookup lookup = backend.read(service, account);
  switch (lookup.status) {
    case SecretLookup::Status::found:
      // Data that is not text is a failure, never an empty answer.
      if (!utf8::valid(lookup.secret)) return Outcome::failure(std::string(unavailable));
      return Outcome::value(lookup.secret);
    case SecretLookup::Status::absent:
      // An absent item is a successful null, so the page can tell "nothing stored" from a store
      // that failed.
      return Outcome::value(nullptr);
    case SecretLookup::Status::failed:
      break;
  }
  return Outcome::failure(std::string(unavailable));
}

// A database named "notes" gives the account "ai-api-key:notes", so each database has its own
// item.
std::string ai_key_account(std::string_view database) { return std::string(ai_key_account_prefix).append(database); }

}  // namespace

Outcome read_token(SecretBackend& backend) { return read_item(backend, session_account, account_unavailable); }

Outcome write_token(SecretBackend& backend, std::string_view token) {
  // A token of exactly 8192 bytes is accepted, one of 8193 is not. An empty token is refused here
  // and does not delete, unlike an empty AI key.
  if (token.empty() || token.size() > max_token_bytes) return Outcome::failure("invalid_account_session");
  if (!backend.store(service, session_account, token)) return Outcome::failure(std::string(account_unavailable));
  return Outcome::value();
}

Outcome delete_token(SecretBackend& backend) {
  if (!backend.remove(service, session_account)) return Outcome::failure(std::string(account_unavailable));
  return Outcome::value();
}

Outcome read_ai_key(SecretBackend& backend, std::string_view database) {
  if (database.empty()) return Outcome::failure("database_required");
  return read_item(backend, ai_key_account(database), ai_key_unavailable);
}

Outcome write_ai_key(SecretBackend& backend, std::string_view database, std::string_view api_key) {
  if (database.empty()) return Outcome::failure("database_required");
  if (api_key.size() > max_ai_key_bytes) return Outcome::failure("invalid_ai_key");
  const std::string account = ai_key_account(database);
  // The size check above lets an empty key through, because here it means removal.
  const bool done = api_key.empty() ? backend.remove(service, account) : backend.store(service, account, api_key);
  if (!done) return Outcome::failure(std::string(ai_key_unavailable));
  return Outcome::value();
}

}  // namespace lumaro::account_store
