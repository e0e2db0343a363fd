/*
 * Runs the account, session, sign-in code and throttle statements, each function on a connection
 * acquired from the pool. Values travel as bound parameters, and functions that yield a user go
 * through first_user, which reads the columns by position. Conditions on expiry, tries and
 * duplicates sit inside the SQL, so the presence of a returned row, or the count in it, tells the
 * outcome.
 */
#include "storage/postgres/pg_accounts.h"

namespace lumaro::storage::postgres {
namespace {

// first_user reads these by index, so a change of order or number must be made there, and in the
// join of session_user, as well.
constexpr const char* user_columns = "id, central_user_id, phone, email, nickname, password_hash";

std::optional<UserRow> first_user(const PgResult& rows) {
  if (rows.rows() == 0) return std::nullopt;
  return UserRow{std::string(rows.text(0, 0)), std::string(rows.text(0, 1)), rows.optional_text(0, 2),
                 rows.optional_text(0, 3),     rows.optional_text(0, 4),      rows.optional_text(0, 5)};
}

// column_condition becomes part of the SQL text, so it has to be a fixed string using $1; only
// value is bound.
std::optional<UserRow> select_user(PgPool& pool, const std::string& column_condition, const std::string& value) {
  auto db = pool.acquire();
  return first_user(db->query("SELECT " + std::string(user_columns) + " FROM users WHERE " + column_condition, value));
}

}  // namespace

UserRow user_for_phone(PgPool& pool, const std::string& phone, const NewUserIds& ids, std::int64_t now) {
  auto db = pool.acquire();
  // Two instances signing the same new number in at once both end with the one row.
  auto inserted = db->query(std::string("INSERT INTO users (id, central_user_id, phone, created_at)"
                                        " VALUES ($1, $2, $3, $4) ON CONFLICT (phone) DO NOTHING RETURNING ") +
                                user_columns,
                            ids.id, ids.central_user_id, phone, now);
  // A row comes back only if the insert happened; on a conflict DO NOTHING returns none, and the
  // ids passed in go unused.
  if (auto user = first_user(inserted)) return *user;
  // A separate statement, because the INSERT does not return the row it collided with.
  auto found = first_user(db->query("SELECT " + std::string(user_columns) + " FROM users WHERE phone = $1", phone));
  if (!found) throw PgError("user for phone vanished", "");
  return *found;
}

std::optional<UserRow> user_by_email(PgPool& pool, const std::string& email) {
  return select_user(pool, "email = $1", email);
}

std::optional<UserRow> user_by_id(PgPool& pool, const std::string& id) { return select_user(pool, "id = $1", id); }

// A taken email makes the insert return no row, which becomes nullopt; unlike user_for_phone, this
// does not hand out the existing account.
std::optional<UserRow> create_email_user(PgPool& pool, const std::string& email, const std::string& password_hash,
                                         const NewUserIds& ids, std::int64_t now) {
  auto db = pool.acquire();
  return first_user(db->query(std::string("INSERT INTO users (id, central_user_id, email, password_hash, created_at)"
                                          " VALUES ($1, $2, $3, $4, $5) ON CONFLICT (email) DO NOTHING RETURNING ") +
                                  user_columns,
                              ids.id, ids.central_user_id, email, password_hash, now));
}

// An unknown id updates nothing and so gives nullopt.
std::optional<UserRow> set_nickname(PgPool& pool, const std::string& user_id, const std::string& nickname) {
  auto db = pool.acquire();
  return first_user(
      db->query("UPDATE users SET nickname = $2 WHERE id = $1 RETURNING " + std::string(user_columns), user_id, nickname));
}

void set_password_hash(PgPool& pool, const std::string& user_id, const std::string& password_hash) {
  pool.acquire()->query("UPDATE users SET password_hash = $2 WHERE id = $1", user_id, password_hash);
}

void create_session(PgPool& pool, const std::string& token_hash, const std::string& user_id, std::int64_t expires_at) {
  pool.acquire()->query("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES ($1, $2, $3)", token_hash,
                        user_id, expires_at);
}

// An expired session gives nullopt just like an unknown token; at expires_at itself it has already
// ended.
std::optional<UserRow> session_user(PgPool& pool, const std::string& token_hash, std::int64_t now) {
  auto db = pool.acquire();
  return first_user(db->query("SELECT u.id, u.central_user_id, u.phone, u.email, u.nickname, u.password_hash"
                              " FROM sessions s JOIN users u ON u.id = s.user_id"
                              " WHERE s.token_hash = $1 AND s.expires_at > $2",
                              token_hash, now));
}

void delete_session(PgPool& pool, const std::string& token_hash) {
  pool.acquire()->query("DELETE FROM sessions WHERE token_hash = $1", token_hash);
}

void delete_user_sessions(PgPool& pool, const std::string& user_id) {
  pool.acquire()->query("DELETE FROM sessions WHERE user_id = $1", user_id);
}

void put_code(PgPool& pool, const std::string& channel, const std::string& target, const std::string& code_hash,
              std::int64_t expires_at) {
  // The conflict branch resets tries too; otherwise a new code would inherit the spent tries of
  // the old one.
  pool.acquire()->query(
      "INSERT INTO login_codes (channel, target, code_hash, expires_at, tries) VALUES ($1, $2, $3, $4, 0)"
      " ON CONFLICT (channel, target) DO UPDATE SET code_hash = excluded.code_hash,"
      " expires_at = excluded.expires_at, tries = 0",
      channel, target, code_hash, expires_at);
}

std::optional<std::string> spend_code_try(PgPool& pool, const std::string& channel, const std::string& target,
                                          int max_tries, std::int64_t now) {
  auto db = pool.acquire();
  // Test and increment are one UPDATE, so parallel guesses cannot share a try. With max_tries 3,
  // calls that find tries at 0, 1 and 2 get the hash and the fourth gets nothing, even for the
  // right code.
  auto rows = db->query(
      "UPDATE login_codes SET tries = tries + 1"
      " WHERE channel = $1 AND target = $2 AND expires_at > $3 AND tries < $4 RETURNING code_hash",
      channel, target, now, max_tries);
  return rows.rows() ? rows.optional_text(0, 0) : std::nullopt;
}

void delete_code(PgPool& pool, const std::string& channel, const std::string& target) {
  pool.acquire()->query("DELETE FROM login_codes WHERE channel = $1 AND target = $2", channel, target);
}

bool throttle_hit(PgPool& pool, const std::string& bucket, std::int64_t window_ms, int limit, std::int64_t now) {
  auto db = pool.acquire();
  // Rounds down to the window's start: now 125000 with window_ms 60000 gives 120000. window_ms
  // must not be 0, as it is the divisor.
  std::int64_t window_start = now - now % window_ms;
  auto rows = db->query(
      "INSERT INTO throttle_hits (bucket, window_start, hits) VALUES ($1, $2, 1)"
      " ON CONFLICT (bucket, window_start) DO UPDATE SET hits = throttle_hits.hits + 1 RETURNING hits",
      bucket, window_start);
  // Old windows go now and then, not on every request.
  if (now % 97 == 0) db->query("DELETE FROM throttle_hits WHERE window_start < $1", window_start - window_ms);
  // The hit is already counted, refused or not: with limit 5 the fifth call in a window returns
  // true and the sixth false.
  return rows.int64(0, 0) <= limit;
}

}  // namespace lumaro::storage::postgres
