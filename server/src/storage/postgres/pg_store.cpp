/*
 * Implements Store on PostgreSQL, with all state in the database and only the connection pool in
 * memory. The constructor brings the schema up to date before any other method can run. Most
 * methods borrow a connection for one statement, which is atomic by itself, so several service
 * instances can share the database. Work that needs several statements to agree goes through
 * transact, and sync writes go to PgSyncTransaction on the same pool.
 */
#include <algorithm>
#include <thread>

#include "storage/postgres/pg_migrations.h"
#include "storage/postgres/pg_pool.h"
#include "storage/postgres/pg_sync_transaction.h"
#include "storage/store.h"

namespace lumaro::storage::postgres {
namespace {

// The order is a contract with first_user, which reads these columns by position, 0 for id up to 6
// for created_at. A new column has to be added in both places.
constexpr const char* user_columns = "id, central_user_id, phone, email, nickname, password_hash, created_at";

// Reads row 0 only: the queries used here match on a unique column or insert a single row, so
// there is no second one. The strings are copied, since the views end with rows.
std::optional<User> first_user(const PgResult& rows) {
  if (rows.rows() == 0) return std::nullopt;
  return User{
      std::string(rows.text(0, 0)), std::string(rows.text(0, 1)), rows.optional_text(0, 2), rows.optional_text(0, 3),
      rows.optional_text(0, 4),     rows.optional_text(0, 5),     rows.int64(0, 6)};
}

// The condition becomes part of the SQL text, so it must be built from constants, with the value
// passed as $1.
std::string select_users_where(std::string_view condition) {
  return std::string("SELECT ") + user_columns + " FROM users WHERE " + std::string(condition);
}

// A constant column name for a contact kind: never built from outside input.
const char* contact_column(Contact kind) { return kind == Contact::phone ? "phone" : "email"; }

// nullopt goes through as SQL NULL. The UNIQUE columns allow any number of NULLs, so many users
// can lack a phone or an email.
PgParam optional_param(const std::optional<std::string>& value) { return value; }

class PostgresStore final : public Store {
 public:
  // The pool opens nothing until acquire, so a failed connection or migration shows up here and no
  // store is created.
  explicit PostgresStore(std::string uri) : pool_(std::move(uri), connections()) {
    auto connection = pool_.acquire();
    migrate(*connection, schema_migrations());
  }

  std::optional<User> user_by_id(std::string_view id) override {
    // The temporary lease lasts to the end of the full expression, so the row is copied out before
    // the connection goes back to the pool.
    return first_user(pool_.acquire()->query(select_users_where("id = $1"), id));
  }

  std::optional<User> user_by_contact(Contact kind, std::string_view value) override {
    return first_user(pool_.acquire()->query(select_users_where(std::string(contact_column(kind)) + " = $1"), value));
  }

  // Inserts the user or returns the account that already holds the phone or email; the caller has
  // to compare ids to tell which.
  User insert_user(const NewUser& user) override {
    auto connection = pool_.acquire();
    // A concurrent sign-up of the same phone or address through another instance
    // inserts nothing here; the caller gets the account that won.
    auto inserted = first_user(
        connection->query(std::string("INSERT INTO users (id, central_user_id, phone, email, password_hash, created_at)"
                                      " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING RETURNING ") +
                              user_columns,
                          user.id, user.central_user_id, optional_param(user.phone), optional_param(user.email),
                          optional_param(user.password_hash), user.created_at));
    // No returned row means some unique column clashed. The phone is looked up first, so if the
    // phone belongs to one user and the email to another, the phone's owner is returned.
    if (inserted) return *inserted;
    std::optional<User> existing;
    if (user.phone) existing = first_user(connection->query(select_users_where("phone = $1"), *user.phone));
    if (!existing && user.email)
      existing = first_user(connection->query(select_users_where("email = $1"), *user.email));
    // Reached when only id or central_user_id clashed, or when the clashing account was deleted in
    // between.
    if (!existing) throw StoreError("a new user clashed with no existing contact");
    return *existing;
  }

  // An unknown user id updates no row and is not reported; the same holds for set_password_hash.
  void set_nickname(std::string_view user_id, std::string_view nickname) override {
    pool_.acquire()->query("UPDATE users SET nickname = $2 WHERE id = $1", user_id, nickname);
  }

  void set_password_hash(std::string_view user_id, std::string_view hash) override {
    pool_.acquire()->query("UPDATE users SET password_hash = $2 WHERE id = $1", user_id, hash);
  }

  // The database refuses a hash that is already stored and a user that does not exist.
  void insert_token(std::string_view token_hash, std::string_view user_id, int64_t created_at,
                    int64_t expires_at) override {
    pool_.acquire()->query("INSERT INTO tokens (token_hash, user_id, created_at, expires_at) VALUES ($1, $2, $3, $4)",
                           token_hash, user_id, created_at, expires_at);
  }

  // Returns expired and revoked tokens too, so the caller has to check both fields.
  std::optional<TokenRecord> token(std::string_view token_hash) override {
    auto rows =
        pool_.acquire()->query("SELECT user_id, expires_at, revoked FROM tokens WHERE token_hash = $1", token_hash);
    if (rows.rows() == 0) return std::nullopt;
    return TokenRecord{std::string(rows.text(0, 0)), rows.int64(0, 1), rows.boolean(0, 2)};
  }

  void revoke_token(std::string_view token_hash) override {
    pool_.acquire()->query("UPDATE tokens SET revoked = true WHERE token_hash = $1", token_hash);
  }

  // Revoked rows stay, so token can still report them as revoked, until purge_expired removes them
  // after their expiry.
  void revoke_user_tokens(std::string_view user_id) override {
    pool_.acquire()->query("UPDATE tokens SET revoked = true WHERE user_id = $1", user_id);
  }

  // A new code replaces the earlier one for the same channel and address and sets tries back to 0,
  // giving it a full allowance.
  void put_code(std::string_view channel, std::string_view address, std::string_view code_hash,
                int64_t expires_at) override {
    pool_.acquire()->query(
        "INSERT INTO codes (channel, address, code_hash, expires_at, tries) VALUES ($1, $2, $3, $4, 0)"
        " ON CONFLICT (channel, address) DO UPDATE SET code_hash = excluded.code_hash,"
        " expires_at = excluded.expires_at, tries = 0",
        channel, address, code_hash, expires_at);
  }

  // Counts a try and returns the stored hash for the caller to compare. With max_tries 3 the first
  // three calls return a record with tries 1, 2 and 3; the fourth fails tries < $4. A missing,
  // expired or used-up code gives the same nullopt.
  std::optional<CodeRecord> try_code(std::string_view channel, std::string_view address, int64_t now,
                                     int max_tries) override {
    // Check and count in one statement, so instances cannot together allow more tries.
    auto rows = pool_.acquire()->query(
        "UPDATE codes SET tries = tries + 1"
        " WHERE channel = $1 AND address = $2 AND expires_at > $3 AND tries < $4"
        " RETURNING code_hash, expires_at, tries",
        channel, address, now, max_tries);
    if (rows.rows() == 0) return std::nullopt;
    return CodeRecord{std::string(rows.text(0, 0)), rows.int64(0, 1), static_cast<int>(rows.int64(0, 2))};
  }

  void delete_code(std::string_view channel, std::string_view address) override {
    pool_.acquire()->query("DELETE FROM codes WHERE channel = $1 AND address = $2", channel, address);
  }

  // Counts a hit and returns the total for the window. With 4 hits stored for window 100 to 200, a
  // hit for 200 to 300 returns 1 and moves the window; a late hit for 100 to 200 then returns 2
  // and leaves it. The right-hand sides in the UPDATE all see the old row, so the three columns
  // agree on which case applies.
  int64_t hit_throttle(std::string_view key, int64_t window_start, int64_t window_end) override {
    // A later window starts the count again; a hit stamped with an earlier window
    // (another instance's clock a little behind) counts in the current one.
    return pool_.acquire()
        ->query(
            "INSERT INTO throttles (key, window_start, window_end, hits) VALUES ($1, $2, $3, 1)"
            " ON CONFLICT (key) DO UPDATE SET"
            " hits = CASE WHEN excluded.window_start > throttles.window_start THEN 1 ELSE throttles.hits + 1 END,"
            " window_end = CASE WHEN excluded.window_start > throttles.window_start THEN excluded.window_end"
            " ELSE throttles.window_end END,"
            " window_start = greatest(throttles.window_start, excluded.window_start)"
            " RETURNING hits",
            key, window_start, window_end)
        .int64(0, 0);
  }

  int64_t pull_each(std::string_view user_id, int64_t since, std::span<const std::string_view> collections,
                    const PullVisitor& visit) override {
    // The version and the records come from one snapshot: a push committing in
    // between is either wholly in this answer or wholly in the next pull's.
    return transact(
        pool_,
        [&](PgConnection& db) -> int64_t {
          auto version = db.query("SELECT version FROM sync_versions WHERE user_id = $1", user_id);
          // No version row: report version 0 without calling visit.
          if (version.rows() == 0) return 0;
          for (std::size_t index = 0; index < collections.size(); ++index) {
            auto rows = db.query(
                "SELECT json FROM sync_records WHERE user_id = $1 AND collection = $2 AND version > $3 ORDER BY "
                "version",
                user_id, collections[index], since);
            // The text points into rows, which is freed before the next collection is read, so
            // visit must copy what it wants to keep. It also holds up the transaction while it
            // runs.
            for (int row = 0; row < rows.rows(); ++row) visit(index, rows.text(row, 0));
          }
          return version.int64(0, 0);
        },
        "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  }

  std::unique_ptr<SyncTransaction> begin_sync_write(std::string_view user_id) override {
    return std::make_unique<PgSyncTransaction>(pool_, std::string(user_id));
  }

  // The <= matches the > in try_code: a code expiring exactly at now is already refused there. A
  // throttle key whose row is removed starts again at 1 on its next hit.
  void purge_expired(int64_t now) override {
    transact(pool_, [&](PgConnection& db) {
      db.query("DELETE FROM codes WHERE expires_at <= $1", now);
      db.query("DELETE FROM tokens WHERE expires_at <= $1", now);
      db.query("DELETE FROM throttles WHERE window_end <= $1", now);
    });
  }

 private:
  // Enough for every worker thread to hold one (a push holds its connection
  // until it commits), few enough for several instances on one server.
  static std::size_t connections() { return std::clamp<std::size_t>(2 * std::thread::hardware_concurrency(), 4, 32); }

  // By connections(), 8 hardware threads give 16 connections, 24 give the upper limit of 32, and 1
  // or an unknown count (0) gives 4.
  PgPool pool_;
};

}  // namespace
}  // namespace lumaro::storage::postgres

namespace lumaro::storage {

// Connects and migrates before it returns, so it can take a while when another instance holds the
// migration lock.
std::unique_ptr<Store> open_postgres_store(const std::string& uri) {
  return std::make_unique<postgres::PostgresStore>(uri);
}

}  // namespace lumaro::storage
