#pragma once
// The credential vault: the session token and one AI key per corpus database,
// kept in the system's secret store and nowhere else.
#include <string_view>

#include "commands/outcome.hpp"
#include "commands/secret_backend.hpp"

namespace lumaro::account_store {

inline constexpr std::string_view service = "vesko-corpus";
inline constexpr std::string_view session_account = "account-session";
inline constexpr std::string_view ai_key_account_prefix = "ai-api-key:";
inline constexpr std::size_t max_token_bytes = 8192;
/// Provider keys are short; a huge one would only stall the secret store.
inline constexpr std::size_t max_ai_key_bytes = 8192;

Outcome read_token(SecretBackend& backend);
Outcome write_token(SecretBackend& backend, std::string_view token);
Outcome delete_token(SecretBackend& backend);
Outcome read_ai_key(SecretBackend& backend, std::string_view database);
/// An empty key deletes the database's item.
Outcome write_ai_key(SecretBackend& backend, std::string_view database, std::string_view api_key);

}  // namespace lumaro::account_store
