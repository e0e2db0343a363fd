// The one interface through which the service keeps its data. Two backends
// implement it: SQLite (sqlite/, the embedded default) and PostgreSQL
// (postgres/, for several instances sharing one database). Every method is safe
// to call from any thread; every value from outside reaches the database only as
// a bound parameter. Times are milliseconds since the Unix epoch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro::storage {

// A database failure the service cannot work around (the request answers 500).
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct User {
  std::string id;               // the service's id of the user
  std::string central_user_id;  // names the user's local corpus database
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> nickname;
  std::optional<std::string> password_hash;  // argon2id string, never sent anywhere
  int64_t created_at = 0;
};

// Ids are made by the caller (random), so both backends insert the same values.
struct NewUser {
  std::string id;
  std::string central_user_id;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> password_hash;
  int64_t created_at = 0;
};

enum class Contact { phone, email };

struct TokenRecord {
  std::string user_id;
  int64_t expires_at = 0;
  bool revoked = false;
};

// A one-time code as stored: only its hash, with its expiry and tries so far.
struct CodeRecord {
  std::string code_hash;
  int64_t expires_at = 0;
  int tries = 0;
};

// What the merge needs to know of a stored sync record, without its text.
struct RecordHead {
  std::string collection;
  std::string id;
  int64_t updated_at = 0;
  bool deleted = false;
  std::string conversation_id;  // messages and parked items; empty otherwise
};

// A record to store: its JSON text is kept exactly as it will be pulled.
struct RecordWrite {
  std::string collection;
  std::string id;
  int64_t updated_at = 0;
  bool deleted = false;
  std::string conversation_id;
  std::string json;
};

struct PulledRecord {
  std::string collection;
  std::string json;
};

// Receives one pulled record: the index of its collection in the list asked
// for, and its stored text, valid only during the call.
using PullVisitor = std::function<void(std::size_t collection, std::string_view json)>;

struct PullResult {
  int64_t version = 0;  // the user's sync version, read in the same snapshot as the records
  std::vector<PulledRecord> records;
};

// One write transaction on one user's sync data. It holds the user's version
// locked from begin_sync_write until commit, so two pushes of one user are
// applied one after the other. Destroying it without commit rolls back.
class SyncTransaction {
 public:
  virtual ~SyncTransaction() = default;
  virtual int64_t version() = 0;
  virtual std::vector<RecordHead> heads() = 0;
  // Inserts or replaces each record, stamping it with `version`.
  virtual void write(std::span<const RecordWrite> records, int64_t version) = 0;
  virtual void set_version(int64_t version) = 0;
  virtual void commit() = 0;
};

class Store {
 public:
  virtual ~Store() = default;

  // --- users
  virtual std::optional<User> user_by_id(std::string_view id) = 0;
  virtual std::optional<User> user_by_contact(Contact kind, std::string_view value) = 0;
  // Inserts the user; when the contact is already taken (a concurrent sign-up),
  // inserts nothing and returns the existing user with that contact.
  virtual User insert_user(const NewUser& user) = 0;
  virtual void set_nickname(std::string_view user_id, std::string_view nickname) = 0;
  virtual void set_password_hash(std::string_view user_id, std::string_view hash) = 0;

  // --- session tokens, by the hex SHA-256 of the token
  virtual void insert_token(std::string_view token_hash, std::string_view user_id, int64_t created_at,
                            int64_t expires_at) = 0;
  virtual std::optional<TokenRecord> token(std::string_view token_hash) = 0;
  virtual void revoke_token(std::string_view token_hash) = 0;
  virtual void revoke_user_tokens(std::string_view user_id) = 0;

  // --- one-time codes, one per (channel, address): "sms" or "email"
  // Replaces any earlier code of that address.
  virtual void put_code(std::string_view channel, std::string_view address, std::string_view code_hash,
                        int64_t expires_at) = 0;
  // Counts one try atomically: when a code exists, has not expired at `now` and
  // has had fewer than `max_tries`, raises its tries and returns it; else nothing.
  virtual std::optional<CodeRecord> try_code(std::string_view channel, std::string_view address, int64_t now,
                                             int max_tries) = 0;
  virtual void delete_code(std::string_view channel, std::string_view address) = 0;

  // --- throttles: fixed windows, counted in the database so they hold across instances
  // Counts one hit of `key` in the window [window_start, window_end) (a new
  // window resets the count) and returns the count including this hit.
  virtual int64_t hit_throttle(std::string_view key, int64_t window_start, int64_t window_end) = 0;

  // --- sync
  // Hands each record of `collections` changed after version `since` to
  // `visit`, collection after collection in the order given and by version
  // within one, straight from the database's rows; returns the user's version,
  // read in the same snapshot as the records.
  virtual int64_t pull_each(std::string_view user_id, int64_t since, std::span<const std::string_view> collections,
                            const PullVisitor& visit) = 0;
  // The same, gathered.
  PullResult pull(std::string_view user_id, int64_t since, std::span<const std::string_view> collections);
  virtual std::unique_ptr<SyncTransaction> begin_sync_write(std::string_view user_id) = 0;

  // Drops expired codes, tokens and throttle windows that ended before `now`.
  virtual void purge_expired(int64_t now) = 0;
};

// Opens the store named by a `--database` value: "sqlite:PATH" or a
// "postgresql://…" / "postgres://…" URI. Applies pending schema migrations.
std::unique_ptr<Store> open_store(std::string_view database);

// The backends' own entry points (open_store picks one). Each applies its
// versioned migrations (table schema_migrations) before returning.
std::unique_ptr<Store> open_sqlite_store(const std::string& path);
std::unique_ptr<Store> open_postgres_store(const std::string& uri);

}  // namespace lumaro::storage
