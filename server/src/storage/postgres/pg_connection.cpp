/*
 * Wraps libpq: opens the connection, runs scripts, parameterised statements and COPY, and turns
 * failures into PgError. exec prepares a statement with parameters the first time its text is seen
 * and reuses it by name afterwards. Failed statements go through throw_failure, which prefers the
 * result's own error fields to the connection's message.
 */
#include "storage/postgres/pg_connection.h"

#include <algorithm>
#include <charconv>

namespace lumaro::storage::postgres {

std::int64_t PgResult::int64(int row, int column) const {
  auto value = text(row, column);
  std::int64_t number = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // Rejects `12a` as well as empty or out-of-range text: from_chars stops at the first character
  // that does not fit, so end must be the end of the value.
  if (error != std::errc{} || end != value.data() + value.size()) {
    throw PgError("not an integer in column " + std::to_string(column), "22P02");
  }
  return number;
}

std::optional<std::string> PgResult::optional_text(int row, int column) const {
  if (is_null(row, column)) return std::nullopt;
  return std::string(text(row, column));
}

// PQconnectdb returns an object even for a failed attempt, holding the reason; PQfinish must free
// that one too, and the member does so when the constructor throws.
PgConnection::PgConnection(const std::string& conninfo) : connection_(PQconnectdb(conninfo.c_str()), &PQfinish) {
  if (!connection_ || PQstatus(connection_.get()) != CONNECTION_OK) {
    // The message names host and database, never the password.
    std::string message = connection_ ? PQerrorMessage(connection_.get()) : "out of memory";
    throw PgError("cannot connect to PostgreSQL: " + message, "08001");
  }
  // Quiet the NOTICE lines of migrations ("relation already exists, skipping").
  PQsetNoticeProcessor(
      connection_.get(), [](void*, const char*) {}, nullptr);
}

namespace {

[[noreturn]] void throw_failure(PGconn* connection, PGresult* raw) {
  const char* sqlstate = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
  const char* primary = raw ? PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  // Only the server's primary message: it never echoes parameter values, which may be secrets.
  throw PgError(std::string("PostgreSQL: ") + (primary ? primary : PQerrorMessage(connection)),
                sqlstate ? sqlstate : "");
}

// An empty statement has a status of its own and so counts as a failure.
bool succeeded(PGresult* raw) {
  auto status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

// PQexec takes several statements separated by semicolons, which the calls in exec do not; the
// result is that of the last one run.
void PgConnection::exec_script(std::string_view sql) {
  PgResult result(PQexec(connection_.get(), std::string(sql).c_str()));
  if (!succeeded(result.raw())) throw_failure(connection_.get(), result.raw());
}

void PgConnection::copy_in(std::string_view copy_sql, std::string_view data) {
  auto* connection = connection_.get();
  {
    PgResult start(PQexec(connection, std::string(copy_sql).c_str()));
    if (PQresultStatus(start.raw()) != PGRES_COPY_IN) throw_failure(connection, start.raw());
  }
  constexpr std::size_t kChunk = 1 << 20;
  bool sent = true;
  // Chunks may split a row, as COPY reads one continuous stream: 2.5 MiB goes out as 1 MiB, 1 MiB
  // and 0.5 MiB. The bound also keeps each size within int.
  for (std::size_t at = 0; sent && at < data.size(); at += kChunk) {
    const auto size = std::min(kChunk, data.size() - at);
    sent = PQputCopyData(connection, data.data() + at, static_cast<int>(size)) == 1;
  }
  // Ending the copy with an error message makes the server abandon it.
  if (PQputCopyEnd(connection, sent ? nullptr : "sending the rows failed") != 1) {
    throw PgError("PostgreSQL: " + std::string(PQerrorMessage(connection)), "08006");
  }
  // Every result of the COPY is read, so the connection is ready for the next statement.
  std::optional<PgResult> failed;
  while (PGresult* raw = PQgetResult(connection)) {
    PgResult result(raw);
    // Keeps the first error but goes on reading until PQgetResult returns null.
    if (PQresultStatus(raw) != PGRES_COMMAND_OK && !failed) failed.emplace(std::move(result));
  }
  if (failed) throw_failure(connection, failed->raw());
  // Reached if sending failed yet no result reported an error; the rows must not pass as stored.
  if (!sent) throw PgError("PostgreSQL: " + std::string(PQerrorMessage(connection)), "08006");
}

// Keyed by the whole SQL text, so values belong in parameters: text that varied per call would add
// another server-side statement each time.
const std::string& PgConnection::prepared(std::string_view sql, int params) {
  const std::string text(sql);
  if (const auto found = prepared_.find(text); found != prepared_.end()) return found->second;
  // The map's size numbers the names; a failed prepare adds no entry, so its number is used again.
  auto name = "lumaro_" + std::to_string(prepared_.size());
  PgResult result(PQprepare(connection_.get(), name.c_str(), text.c_str(), params, nullptr));
  if (!succeeded(result.raw())) throw_failure(connection_.get(), result.raw());
  return prepared_.emplace(text, std::move(name)).first->second;
}

PgResult PgConnection::exec(std::string_view sql, const std::vector<PgParam>& params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  // These pointers look into params, which must stay unchanged until the call returns; an unset
  // parameter becomes SQL NULL.
  for (const auto& param : params) values.push_back(param ? param->c_str() : nullptr);
  const int count = static_cast<int>(params.size());
  PGresult* raw =
      params.empty()
          ? PQexecParams(connection_.get(), std::string(sql).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0)
          : PQexecPrepared(connection_.get(), prepared(sql, count).c_str(), count, values.data(), nullptr, nullptr, 0);
  PgResult result(raw);
  if (!succeeded(raw)) throw_failure(connection_.get(), raw);
  return result;
}

}  // namespace lumaro::storage::postgres
