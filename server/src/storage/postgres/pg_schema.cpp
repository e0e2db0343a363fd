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
CREATE TABLE sessions (
  token_hash text PRIMARY KEY,
  user_id text NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  expires_at bigint NOT NULL
);
CREATE INDEX sessions_by_user ON sessions (user_id);
CREATE TABLE login_codes (
  channel text NOT NULL,
  target text NOT NULL,
  code_hash text NOT NULL,
  expires_at bigint NOT NULL,
  tries integer NOT NULL DEFAULT 0,
  PRIMARY KEY (channel, target)
);
-- Request counts per throttle bucket and time window, shared by every instance.
CREATE TABLE throttle_hits (
  bucket text NOT NULL,
  window_start bigint NOT NULL,
  hits integer NOT NULL,
  PRIMARY KEY (bucket, window_start)
);
CREATE TABLE sync_versions (
  user_id text PRIMARY KEY,
  version bigint NOT NULL DEFAULT 0
);
-- One row per record or deletion marker; body is the record's JSON text as
-- it was pushed, handed back unchanged by a pull.
CREATE TABLE sync_records (
  user_id text NOT NULL,
  collection text NOT NULL,
  id text NOT NULL,
  updated_at bigint NOT NULL,
  deleted boolean NOT NULL,
  conversation_id text,
  version bigint NOT NULL,
  body text NOT NULL,
  PRIMARY KEY (user_id, collection, id)
);
CREATE INDEX sync_records_by_version ON sync_records (user_id, version);
CREATE INDEX sync_records_by_conversation ON sync_records (user_id, conversation_id)
  WHERE conversation_id IS NOT NULL;
)sql"},
};

}  // namespace

std::span<const Migration> schema_migrations() { return steps; }

}  // namespace lumaro::storage::postgres
