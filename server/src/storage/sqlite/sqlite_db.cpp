/*
 * Turns SQLite result codes into StoreError and ties handles to object lifetimes. A Connection
 * prepares Statements, which are bound, stepped, read column by column, and reset before being
 * bound again. Statements borrow the connection's raw handle, so they must be destroyed before it.
 */
#include "storage/sqlite/sqlite_db.h"

#include <utility>

namespace lumaro::storage::sqlite {

void fail(sqlite3* db, std::string_view what) {
  // sqlite3_errmsg describes the latest call on the handle, so this must run before any other call
  // on it.
  throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

Connection::Connection(const std::string& path) {
  // NOMUTEX leaves out SQLite's own locking per connection: callers must keep two threads from
  // using one connection at once.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // The message is copied before the close frees it. A failed open can still leave a handle, and
    // no destructor runs after a throwing constructor, so it is closed here.
    std::string message = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    throw StoreError(message);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Writers queue behind each other instead of failing at once.
  sqlite3_busy_timeout(db_, 30'000);
}

Connection::~Connection() { sqlite3_close(db_); }

void Connection::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, "sqlite exec");
}

Statement Connection::prepare(std::string_view sql) { return Statement(db_, sql); }

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    fail(db, "sqlite prepare");
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source keeps a null statement, which sqlite3_finalize ignores, so the handle is finalised
// once.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::bind_text(int index, std::string_view text, sqlite3_destructor_type keep) {
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), keep, SQLITE_UTF8) != SQLITE_OK) {
    fail(db_, "sqlite bind");
  }
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) { return bind_text(index, text, SQLITE_TRANSIENT); }

Statement& Statement::bind_unowned(int index, std::string_view text) { return bind_text(index, text, SQLITE_STATIC); }

Statement& Statement::bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_, "sqlite bind");
  return *this;
}

Statement& Statement::bind_optional(int index, const std::optional<std::string>& text) {
  if (text) return bind(index, std::string_view(*text));
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "sqlite bind");
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "sqlite step");
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // The result is ignored because it repeats an error step has already thrown.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int64_t Statement::int64(int column) { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) { return std::string(text_view(column)); }

std::string_view Statement::text_view(int column) {
  // The text is fetched before its byte count, since fetching may convert the value. NULL becomes
  // an empty view; optional_text keeps the two apart.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return data ? std::string_view(data, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

std::optional<std::string> Statement::optional_text(int column) {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  return text(column);
}

}  // namespace lumaro::storage::sqlite
