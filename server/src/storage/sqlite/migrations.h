// The SQLite schema as an ordered list of migrations. Each runs once, in its own
// transaction, and is recorded in schema_migrations; a released step is never
// edited, a change of schema is a new step at the end.
#pragma once

#include "storage/sqlite/sqlite_db.h"

namespace lumaro::storage::sqlite {

// Applies every migration the database has not seen yet; returns the schema version.
int migrate(Connection& db);

}  // namespace lumaro::storage::sqlite
