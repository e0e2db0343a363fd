// Versioned schema changes, applied in order at start-up. Several service
// instances may start at once against one database: an advisory lock lets
// one of them migrate while the others wait, then find nothing left to do.
#pragma once

#include <span>
#include <string_view>

#include "storage/postgres/pg_connection.h"

namespace lumaro::storage::postgres {

struct Migration {
  int version;
  std::string_view sql;  // constant text: one or more statements, no parameters
};

// The service's own schema, oldest first. A released step is never edited:
// a change is a new step.
std::span<const Migration> schema_migrations();

// Applies the steps above the database's recorded version, with their version
// rows, in one transaction. Returns the version the database is at.
// Refuses a database whose version is newer than the steps known here.
int migrate(PgConnection& connection, std::span<const Migration> steps);

}  // namespace lumaro::storage::postgres
