/*
 * Holds the schema as SQL steps that migrate runs in array order, skipping those at or below the
 * database's recorded version. Versions must therefore ascend, and the last element must have the
 * highest, because migrate takes the latest known version from it. An empty database runs both
 * steps, so the index made by step 1 is dropped again by step 2; a database at version 1 runs step
 * 2 alone.
 */
#include "storage/postgres/pg_migrations.h"

namespace lumaro::storage::postgres {
namespace {

// Times are milliseconds since the epoch, as the clients send them.
constexpr Migration steps[] = {
    {1, R"sql(
CREATE TABLE users (
  id text PRIMARY KEY,
  central_user_id text NOT NULL UNIQUE,
  phone text UNIQUE,
  email text UNIQUE,
  nickname text,
  password_hash text,
  created_at bigint NOT NULL
);
-- Tokens and codes are kept only as hashes.
CREATE TABLE tokens (
  token_hash text PRIMARY KEY,
  user_id text NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at bigint NOT NULL,
  expires_at bigint NOT NULL,
  revoked boolean NOT NULL DEFAULT false
);
CREATE INDEX tokens_by_user ON tokens (user_id);
CREATE TABLE codes (
  channel text NOT NULL,
  address text NOT NULL,
  code_hash text NOT NULL,
  expires_at bigint NOT NULL,
  tries integer NOT NULL DEFAULT 0,
  PRIMARY KEY (channel, address)
);
-- One counter per throttle key: hits in the window that starts at window_start.
CREATE TABLE throttles (
  key text PRIMARY KEY,
  window_start bigint NOT NULL,
  window_end bigint NOT NULL,
  hits bigint NOT NULL
);
-- The user's sync version; its row is locked by a push until it commits.
CREATE TABLE sync_versions (
  user_id text PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
  version bigint NOT NULL DEFAULT 0
);
-- One row per record or deletion marker; json is the record's text as it
-- was pushed, handed back unchanged by a pull.
CREATE TABLE sync_records (
  user_id text NOT NULL,
  collection text NOT NULL,
  id text NOT NULL,
  updated_at bigint NOT NULL,
  deleted boolean NOT NULL,
  conversation_id text NOT NULL DEFAULT '',
  version bigint NOT NULL,
  json text NOT NULL,
  PRIMARY KEY (user_id, collection, id)
);
CREATE INDEX sync_records_by_version ON sync_records (user_id, version);
)sql"},
    // A pull reads one collection after another, each by version.
    {2, R"sql(
DROP INDEX sync_records_by_version;
CREATE INDEX sync_records_by_collection_version ON sync_records (user_id, collection, version);
)sql"},
};

}  // namespace

// The span views the constant array above, which lives as long as the program, so callers may keep
// it. A step appended there is picked up here without further change.
std::span<const Migration> schema_migrations() { return steps; }

}  // namespace lumaro::storage::postgres
