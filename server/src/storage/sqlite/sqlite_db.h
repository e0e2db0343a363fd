// A thin RAII layer over the SQLite C API: one connection, prepared statements
// with bound parameters, errors as StoreError.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/store.h"

namespace lumaro::storage::sqlite {

class Statement;

class Connection {
 public:
  explicit Connection(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void exec(const char* sql);
  Statement prepare(std::string_view sql);
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;

  // Parameters are numbered from 1, as in the SQL text (?1, ?2, …).
  Statement& bind(int index, std::string_view text);
  // Without a copy: `text` must stay unchanged until the statement is reset.
  Statement& bind_unowned(int index, std::string_view text);
  Statement& bind(int index, int64_t value);
  Statement& bind_optional(int index, const std::optional<std::string>& text);
  // Steps once: true while a row is available.
  bool step();
  // Runs to completion, for statements without rows.
  void run();
  void reset();

  int64_t int64(int column);
  std::string text(int column);
  // The column's text without a copy: valid until the next step or reset.
  std::string_view text_view(int column);
  std::optional<std::string> optional_text(int column);

 private:
  Statement& bind_text(int index, std::string_view text, sqlite3_destructor_type keep);

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

[[noreturn]] void fail(sqlite3* db, std::string_view what);

}  // namespace lumaro::storage::sqlite
