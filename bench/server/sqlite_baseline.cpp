// The baseline for the sync benchmark: the same rows a push carries, written
// by a plain SQLite bulk upsert (one transaction, one prepared statement, WAL)
// and read back with one SELECT. Parsing the corpus is not timed.
//   sqlite_baseline CORPUS.json DB_PATH ROUNDS
// prints "upsert_ms MEDIAN" and "read_ms MEDIAN" lines.
#include <simdjson.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Row {
  std::string collection, id, body;
  std::int64_t updated_at;
  bool deleted;
};

// Takes all three non-error codes because it wraps sqlite3_step as well as open, exec and prepare;
// anything else ends the process with status 1.
void check(int status, sqlite3* db, const char* what) {
  if (status != SQLITE_OK && status != SQLITE_DONE && status != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

std::vector<Row> read_rows(const char* path) {
  // The elements point into memory the parser owns, so it must outlive the loop; each Row copies
  // its text and can leave the function.
  simdjson::dom::parser parser;
  simdjson::dom::element root = parser.load(path);
  std::vector<Row> rows;
  for (auto [key, value] : root.get_object()) {
    for (simdjson::dom::element record : value.get_array()) {
      // A record without a string id or an integer updatedAt makes the simdjson accessor throw,
      // and nothing here catches it, so such a corpus stops the run before any timing.
      Row row{std::string(key), std::string(record["id"].get_string().value()), simdjson::minify(record),
              record["updatedAt"].get_int64().value(), false};
      bool deleted = false;
      // A missing or non-boolean member gives an error code instead of throwing, and the row stays
      // undeleted.
      if (record["deleted"].get(deleted) == simdjson::SUCCESS) row.deleted = deleted;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// Takes a copy because it sorts. Four values give index 2, the upper of the middle two. An empty
// vector has no such element, which main rules out by running at least one round.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double elapsed_ms(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s CORPUS.json DB_PATH ROUNDS\n", argv[0]);
    return 2;
  }
  auto rows = read_rows(argv[1]);
  int rounds = std::max(1, std::atoi(argv[3]));
  // CREATE TABLE below has no IF NOT EXISTS, so a database from an earlier run must go first.
  std::remove(argv[2]);
  sqlite3* db = nullptr;
  check(sqlite3_open(argv[2], &db), db, "open");
  // WITHOUT ROWID keeps the rows in the primary key's own B-tree, and the index matches the filter
  // of the timed SELECT. With synchronous=FULL each commit syncs the log, a cost the upsert time
  // includes.
  check(sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE records (user_id INTEGER NOT NULL, collection TEXT NOT NULL, id TEXT NOT NULL,"
                     " updated_at INTEGER NOT NULL, deleted INTEGER NOT NULL, version INTEGER NOT NULL,"
                     " body TEXT NOT NULL, PRIMARY KEY (user_id, collection, id)) WITHOUT ROWID;"
                     "CREATE INDEX records_by_version ON records (user_id, version);",
                     nullptr, nullptr, nullptr),
        db, "schema");

  std::vector<double> upserts, reads;
  for (int round = 0; round < rounds; ++round) {
    // A fresh user each round, as the service's benchmark signs in a fresh user per push.
    auto start = std::chrono::steady_clock::now();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* upsert = nullptr;
    // Within a round a conflict can come only from a collection and id repeated in the corpus: the
    // later row wins only with a greater updated_at, and a tie keeps the first.
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO records (user_id, collection, id, updated_at, deleted, version, body)"
                             " VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6) ON CONFLICT (user_id, collection, id) DO UPDATE SET"
                             " updated_at = excluded.updated_at, deleted = excluded.deleted, version = 1,"
                             " body = excluded.body WHERE excluded.updated_at > records.updated_at",
                             -1, &upsert, nullptr),
          db, "prepare");
    for (const auto& row : rows) {
      sqlite3_bind_int(upsert, 1, round);
      // SQLITE_STATIC lets SQLite read the text in place, which holds because rows is neither
      // changed nor freed before the statement is finalised.
      sqlite3_bind_text(upsert, 2, row.collection.data(), static_cast<int>(row.collection.size()), SQLITE_STATIC);
      sqlite3_bind_text(upsert, 3, row.id.data(), static_cast<int>(row.id.size()), SQLITE_STATIC);
      sqlite3_bind_int64(upsert, 4, row.updated_at);
      sqlite3_bind_int(upsert, 5, row.deleted ? 1 : 0);
      sqlite3_bind_text(upsert, 6, row.body.data(), static_cast<int>(row.body.size()), SQLITE_STATIC);
      check(sqlite3_step(upsert), db, "upsert");
      sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    upserts.push_back(elapsed_ms(start));

    start = std::chrono::steady_clock::now();
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT collection, body FROM records WHERE user_id = ?1 AND version > 0", -1, &select,
                             nullptr),
          db, "prepare");
    sqlite3_bind_int(select, 1, round);
    std::string out;
    out.reserve(10 << 20);
    while (sqlite3_step(select) == SQLITE_ROW) {
      // The column pointer is good only until the next step, so the text is copied out here.
      out += reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      out += ',';
    }
    sqlite3_finalize(select);
    reads.push_back(elapsed_ms(start));
    // Every row read adds at least its comma, so fewer bytes than rows means the read fell short.
    if (out.size() < rows.size()) return 1;
  }
  sqlite3_close(db);
  std::printf("rows %zu\nupsert_ms %.1f\nread_ms %.1f\n", rows.size(), median(upserts), median(reads));
}
