// Users, sessions, sign-in codes and throttle counters in PostgreSQL. Every
// check-and-change is one statement, so instances sharing the database never
// both pass a limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/postgres/pg_pool.h"

namespace lumaro::storage::postgres {

struct UserRow {
  std::string id, central_user_id;
  std::optional<std::string> phone, email, nickname, password_hash;
};

struct NewUserIds {
  std::string id, central_user_id;
};

// The user with this phone, made with the given ids when there is none yet.
UserRow user_for_phone(PgPool& pool, const std::string& phone, const NewUserIds& ids, std::int64_t now);
std::optional<UserRow> user_by_email(PgPool& pool, const std::string& email);
std::optional<UserRow> user_by_id(PgPool& pool, const std::string& id);
// Nothing when the address already has an account.
std::optional<UserRow> create_email_user(PgPool& pool, const std::string& email, const std::string& password_hash,
                                         const NewUserIds& ids, std::int64_t now);
std::optional<UserRow> set_nickname(PgPool& pool, const std::string& user_id, const std::string& nickname);
void set_password_hash(PgPool& pool, const std::string& user_id, const std::string& password_hash);

void create_session(PgPool& pool, const std::string& token_hash, const std::string& user_id, std::int64_t expires_at);
std::optional<UserRow> session_user(PgPool& pool, const std::string& token_hash, std::int64_t now);
void delete_session(PgPool& pool, const std::string& token_hash);
void delete_user_sessions(PgPool& pool, const std::string& user_id);

// A new code replaces the previous one for the same target, with fresh tries.
void put_code(PgPool& pool, const std::string& channel, const std::string& target, const std::string& code_hash,
              std::int64_t expires_at);
// Spends one try of a live code and returns its hash; nothing when the code is
// missing, expired or out of tries.
std::optional<std::string> spend_code_try(PgPool& pool, const std::string& channel, const std::string& target,
                                          int max_tries, std::int64_t now);
void delete_code(PgPool& pool, const std::string& channel, const std::string& target);

// Counts one request in the bucket's current window; false when over the limit.
bool throttle_hit(PgPool& pool, const std::string& bucket, std::int64_t window_ms, int limit, std::int64_t now);

}  // namespace lumaro::storage::postgres
