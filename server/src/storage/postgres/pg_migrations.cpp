#include "storage/postgres/pg_migrations.h"

#include <string>

namespace lumaro::storage::postgres {
namespace {

// Any fixed number works; it only has to be the same in every instance.
constexpr std::string_view migration_lock_key = "7364021553";

int recorded_version(PgConnection& connection) {
  auto result = connection.exec("SELECT coalesce(max(version), 0) FROM schema_migrations");
  return static_cast<int>(result.int64(0, 0));
}

}  // namespace

int migrate(PgConnection& connection, std::span<const Migration> steps) {
  const int latest = steps.empty() ? 0 : steps.back().version;
  // One transaction under the lock: PostgreSQL's schema changes are
  // transactional, so a failed step leaves the database as it was, and even
  // the bookkeeping table is made by one instance only (two concurrent
  // CREATE TABLE IF NOT EXISTS can collide).
  connection.exec("BEGIN");
  try {
    connection.query("SELECT pg_advisory_xact_lock($1::bigint)", migration_lock_key);
    connection.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version integer PRIMARY KEY,"
        " applied_at timestamptz NOT NULL DEFAULT now())");
    const int current = recorded_version(connection);
    if (current > latest) {
      throw PgError("the database schema (version " + std::to_string(current) + ") is newer than this service knows (" +
                        std::to_string(latest) + "); update the service",
                    "");
    }
    for (const auto& step : steps) {
      if (step.version <= current) continue;
      connection.exec_script(step.sql);
      connection.query("INSERT INTO schema_migrations (version) VALUES ($1::integer)", step.version);
    }
    connection.exec("COMMIT");
  } catch (...) {
    try {
      connection.exec("ROLLBACK");
    } catch (const PgError&) {
    }
    throw;
  }
  return recorded_version(connection);
}

}  // namespace lumaro::storage::postgres
