// One libpq connection with parameterised queries only: SQL text and values
// travel separately, so no outside input can change what a statement does.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/store.h"

namespace lumaro::storage::postgres {

class PgError : public StoreError {
 public:
  PgError(const std::string& message, std::string sqlstate) : StoreError(message), sqlstate_(std::move(sqlstate)) {}
  const std::string& sqlstate() const { return sqlstate_; }
  // Serialisation failures and deadlocks: the whole transaction may be run again.
  bool retryable() const { return sqlstate_ == "40001" || sqlstate_ == "40P01"; }
  // The connection itself broke (server restart, network): open a new one.
  bool connection_lost() const { return sqlstate_.starts_with("08") || sqlstate_.empty(); }

 private:
  std::string sqlstate_;
};

// A text parameter; nullopt is SQL NULL.
using PgParam = std::optional<std::string>;

class PgResult {
 public:
  explicit PgResult(PGresult* result) : result_(result, &PQclear) {}
  int rows() const { return PQntuples(result_.get()); }
  bool is_null(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
  std::string_view text(int row, int column) const {
    return {PQgetvalue(result_.get(), row, column), static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
  }
  std::int64_t int64(int row, int column) const;
  bool boolean(int row, int column) const { return text(row, column) == "t"; }
  std::optional<std::string> optional_text(int row, int column) const;
  PGresult* raw() const { return result_.get(); }

 private:
  std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

class PgConnection {
 public:
  explicit PgConnection(const std::string& conninfo);
  bool healthy() const { return PQstatus(connection_.get()) == CONNECTION_OK; }

  // A statement with parameters is prepared on its first use on this
  // connection and runs prepared from then on.
  PgResult exec(std::string_view sql, const std::vector<PgParam>& params = {});
  // Runs `copy_sql` (a `COPY … FROM STDIN`, constant text) and sends `data` as its input.
  void copy_in(std::string_view copy_sql, std::string_view data);
  // Several statements at once, for the service's own constant schema text only.
  void exec_script(std::string_view sql);
  template <typename... Args>
  PgResult query(std::string_view sql, const Args&... args) {
    return exec(sql, std::vector<PgParam>{to_param(args)...});
  }

 private:
  static PgParam to_param(const std::string& value) { return value; }
  static PgParam to_param(std::string_view value) { return std::string(value); }
  static PgParam to_param(const char* value) { return std::string(value); }
  static PgParam to_param(const PgParam& value) { return value; }
  static PgParam to_param(std::int64_t value) { return std::to_string(value); }
  static PgParam to_param(int value) { return std::to_string(value); }
  static PgParam to_param(bool value) { return value ? "t" : "f"; }

  const std::string& prepared(std::string_view sql, int params);

  std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
  std::unordered_map<std::string, std::string> prepared_;  // SQL text → statement name
};

}  // namespace lumaro::storage::postgres
