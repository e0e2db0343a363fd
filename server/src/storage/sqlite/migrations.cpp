/*
 * Brings a SQLite database up to the newest schema step the list holds. migrate reads the highest
 * recorded version, runs the later steps in order and records each beside its own changes. The
 * steps pending in one call share a transaction, so a failure in step 2 on a new database also
 * undoes step 1. Control reaches COMMIT with everything applied, or leaves through a rollback and
 * the first exception.
 */
#include "storage/sqlite/migrations.h"

#include <array>
#include <chrono>
#include <string>

namespace lumaro::storage::sqlite {
namespace {

// A step's position is its version: index 0 is version 1. Reordering or removing entries would
// shift the numbers that databases have already recorded.
constexpr std::array kMigrations = {
    // 1: accounts, sessions, codes, throttles and the sync records.
    R"sql(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  central_user_id TEXT NOT NULL UNIQUE,
  phone TEXT UNIQUE,
  email TEXT UNIQUE,
  nickname TEXT,
  password_hash TEXT,
  created_at BIGINT NOT NULL,
  sync_version BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE tokens (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL,
  revoked BOOLEAN NOT NULL DEFAULT FALSE
);
CREATE INDEX tokens_by_user ON tokens(user_id);
CREATE TABLE codes (
  channel TEXT NOT NULL,
  address TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
  tries INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (channel, address)
);
CREATE TABLE throttles (
  throttle_key TEXT PRIMARY KEY,
  window_start BIGINT NOT NULL,
  window_end BIGINT NOT NULL,
  hits BIGINT NOT NULL
);
CREATE TABLE sync_records (
  user_id TEXT NOT NULL REFERENCES users(id),
  collection TEXT NOT NULL,
  id TEXT NOT NULL,
  updated_at BIGINT NOT NULL,
  deleted BOOLEAN NOT NULL,
  conversation_id TEXT NOT NULL DEFAULT '',
  version BIGINT NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY (user_id, collection, id)
);
CREATE INDEX sync_records_by_version ON sync_records(user_id, version);
)sql",
    // 2: a pull reads one collection after another, each by version.
    R"sql(
DROP INDEX sync_records_by_version;
CREATE INDEX sync_records_by_collection_version ON sync_records(user_id, collection, version);
)sql",
};

int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int migrate(Connection& db) {
  // Runs before the transaction because the version query below needs the table even on a new
  // file.
  db.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
  // One writer at a time: a second instance starting at once waits here.
  db.exec("BEGIN IMMEDIATE");
  try {
    // Read and finished before the steps: a statement still open would lock the tables they drop.
    const auto current = [&] {
      auto stmt = db.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
      stmt.step();
      return static_cast<int>(stmt.int64(0));
    }();
    // With two steps known, a recorded version 3 stops here before anything is changed.
    if (current > static_cast<int>(kMigrations.size())) {
      throw StoreError("the database schema (version " + std::to_string(current) +
                       ") is newer than this service knows; update the service");
    }
    // A new database has current 0 and runs steps 1 and 2; one at version 1 runs only step 2, from
    // index 1.
    for (auto version = current + 1; version <= static_cast<int>(kMigrations.size()); ++version) {
      db.exec(kMigrations[static_cast<size_t>(version - 1)]);
      db.prepare("INSERT INTO schema_migrations (version, applied_at) VALUES (?1, ?2)")
          .bind(1, int64_t{version})
          .bind(2, now_ms())
          .run();
    }
    db.exec("COMMIT");
  } catch (...) {
    // Called directly so that a failing ROLLBACK cannot replace the exception being rethrown.
    sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return static_cast<int>(kMigrations.size());
}

}  // namespace lumaro::storage::sqlite
