// The embedded backend: one database file in WAL mode, one writer connection
// (writes are serialised by a mutex, as SQLite allows one writer anyway) and a
// pool of reader connections that see committed snapshots.
#include <filesystem>
#include <mutex>
#include <vector>

#include "storage/sqlite/migrations.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/store.h"

namespace lumaro::storage {
namespace sqlite {
namespace {

// read_user picks these columns by position, so both must change together. The trailing space lets
// callers append a WHERE clause directly.
constexpr std::string_view kUserColumns =
    "SELECT id, central_user_id, phone, email, nickname, password_hash, created_at FROM users ";

User read_user(Statement& stmt) {
  return User{stmt.text(0),          stmt.text(1),          stmt.optional_text(2), stmt.optional_text(3),
              stmt.optional_text(4), stmt.optional_text(5), stmt.int64(6)};
}

// A column name cannot be a bound parameter, so it is chosen from these two literals; only the
// contact's value is bound.
std::string_view contact_column(Contact kind) { return kind == Contact::phone ? "phone" : "email"; }

// Both settings belong to a connection, not to the file, so the writer and every new reader need
// them. SQLite ignores a foreign_keys change inside a transaction, hence the call right after
// opening.
void tune(Connection& db) {
  db.exec("PRAGMA foreign_keys = ON");
  // FULL: a push answered with success survives a crash of the machine, not only of the process.
  db.exec("PRAGMA synchronous = FULL");
}

class SqliteStore;

// Holds the store's write mutex from construction to destruction, even after commit. While one is
// alive, other writes through the store wait, and its own thread must not call them, as the mutex
// is not recursive.
class SqliteSyncTransaction final : public SyncTransaction {
 public:
  SqliteSyncTransaction(std::unique_lock<std::mutex> lock, Connection& db, std::string user_id)
      : lock_(std::move(lock)), db_(db), user_id_(std::move(user_id)) {
    // IMMEDIATE takes SQLite's write lock now, so the version read later cannot be changed by
    // another process before the commit.
    db_.exec("BEGIN IMMEDIATE");
    open_ = true;
  }
  ~SqliteSyncTransaction() override {
    // Reached with open_ set when commit was not called or failed. The direct call ignores errors,
    // since a destructor must not throw.
    if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  int64_t version() override {
    auto stmt = db_.prepare("SELECT sync_version FROM users WHERE id = ?1");
    stmt.bind(1, user_id_);
    if (!stmt.step()) throw StoreError("no such user");
    return stmt.int64(0);
  }

  // Returns the heads of deleted records too, as the query does not filter on that column.
  std::vector<RecordHead> heads() override {
    auto stmt =
        db_.prepare("SELECT collection, id, updated_at, deleted, conversation_id FROM sync_records WHERE user_id = ?1");
    stmt.bind(1, user_id_);
    std::vector<RecordHead> result;
    while (stmt.step()) {
      result.push_back(RecordHead{stmt.text(0), stmt.text(1), stmt.int64(2), stmt.int64(3) != 0, stmt.text(4)});
    }
    return result;
  }

  // Upserts record by record, so when a key occurs twice the later entry wins. Every row gets the
  // given version, but the user's own version changes only through set_version, which belongs in
  // the same transaction.
  void write(std::span<const RecordWrite> records, int64_t version) override {
    auto stmt = db_.prepare(
        "INSERT INTO sync_records (user_id, collection, id, updated_at, deleted, conversation_id, version, body) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
        "ON CONFLICT (user_id, collection, id) DO UPDATE SET updated_at = excluded.updated_at, "
        "deleted = excluded.deleted, conversation_id = excluded.conversation_id, version = excluded.version, "
        "body = excluded.body");
    // The records outlive each step: their texts are bound without copies.
    for (const auto& record : records) {
      stmt.bind_unowned(1, user_id_)
          .bind_unowned(2, record.collection)
          .bind_unowned(3, record.id)
          .bind(4, record.updated_at)
          .bind(5, int64_t{record.deleted ? 1 : 0})
          .bind_unowned(6, record.conversation_id)
          .bind(7, version)
          .bind_unowned(8, record.json)
          .run();
      // SQLite refuses new bindings on a statement that has run and was not reset; this also drops
      // the pointers to the record's texts.
      stmt.reset();
    }
  }

  void set_version(int64_t version) override {
    db_.prepare("UPDATE users SET sync_version = ?1 WHERE id = ?2").bind(1, version).bind(2, user_id_).run();
  }

  void commit() override {
    // If COMMIT throws, open_ stays true and the destructor rolls back.
    db_.exec("COMMIT");
    open_ = false;
  }

 private:
  // Declared first and so destroyed last: the rollback in the destructor still runs under the
  // mutex.
  std::unique_lock<std::mutex> lock_;
  Connection& db_;
  std::string user_id_;
  bool open_ = false;
};

class SqliteStore final : public Store {
 public:
  explicit SqliteStore(std::string path) : path_(std::move(path)), writer_(path_) {
    // WAL mode is stored in the database file, so readers opened later find it already set.
    writer_.exec("PRAGMA journal_mode = WAL");
    tune(writer_);
    migrate(writer_);
  }

  std::optional<User> user_by_id(std::string_view id) override {
    // Declared before the statement, so the statement is finalised first and the connection
    // returns to the pool with no query open.
    auto reader = borrow_reader();
    auto stmt = reader->prepare(std::string(kUserColumns) + "WHERE id = ?1");
    stmt.bind(1, id);
    return stmt.step() ? std::optional(read_user(stmt)) : std::nullopt;
  }

  std::optional<User> user_by_contact(Contact kind, std::string_view value) override {
    auto reader = borrow_reader();
    return find_by_contact(*reader, kind, value);
  }

  // Returns an existing account unchanged if the phone, or else the email, is already known; the
  // new password hash is then not stored. Lookup and insert share one hold of the mutex, so two
  // calls for the same contact through this store cannot both insert. A duplicate id or
  // central_user_id throws from the UNIQUE constraints.
  User insert_user(const NewUser& user) override {
    std::lock_guard lock(write_mutex_);
    if (user.phone) {
      if (auto existing = find_by_contact(writer_, Contact::phone, *user.phone)) return *existing;
    }
    if (user.email) {
      if (auto existing = find_by_contact(writer_, Contact::email, *user.email)) return *existing;
    }
    writer_
        .prepare(
            "INSERT INTO users (id, central_user_id, phone, email, password_hash, created_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, user.id)
        .bind(2, user.central_user_id)
        .bind_optional(3, user.phone)
        .bind_optional(4, user.email)
        .bind_optional(5, user.password_hash)
        .bind(6, user.created_at)
        .run();
    return User{user.id,      user.central_user_id, user.phone,     user.email,
                std::nullopt, user.password_hash,   user.created_at};
  }

  void set_nickname(std::string_view user_id, std::string_view nickname) override {
    write("UPDATE users SET nickname = ?2 WHERE id = ?1", user_id, nickname);
  }

  void set_password_hash(std::string_view user_id, std::string_view hash) override {
    write("UPDATE users SET password_hash = ?2 WHERE id = ?1", user_id, hash);
  }

  // With foreign keys on, a user_id absent from users makes this throw.
  void insert_token(std::string_view token_hash, std::string_view user_id, int64_t created_at,
                    int64_t expires_at) override {
    std::lock_guard lock(write_mutex_);
    writer_.prepare("INSERT INTO tokens (token_hash, user_id, created_at, expires_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, token_hash)
        .bind(2, user_id)
        .bind(3, created_at)
        .bind(4, expires_at)
        .run();
  }

  // Expired and revoked tokens are returned as well; the caller must check both fields.
  std::optional<TokenRecord> token(std::string_view token_hash) override {
    auto reader = borrow_reader();
    auto stmt = reader->prepare("SELECT user_id, expires_at, revoked FROM tokens WHERE token_hash = ?1");
    stmt.bind(1, token_hash);
    if (!stmt.step()) return std::nullopt;
    return TokenRecord{stmt.text(0), stmt.int64(1), stmt.int64(2) != 0};
  }

  void revoke_token(std::string_view token_hash) override {
    write("UPDATE tokens SET revoked = TRUE WHERE token_hash = ?1", token_hash);
  }

  void revoke_user_tokens(std::string_view user_id) override {
    write("UPDATE tokens SET revoked = TRUE WHERE user_id = ?1", user_id);
  }

  // Each channel and address pair keeps one code: a new one replaces the old and sets its tries
  // back to 0.
  void put_code(std::string_view channel, std::string_view address, std::string_view code_hash,
                int64_t expires_at) override {
    std::lock_guard lock(write_mutex_);
    writer_
        .prepare(
            "INSERT INTO codes (channel, address, code_hash, expires_at, tries) VALUES (?1, ?2, ?3, ?4, 0) "
            "ON CONFLICT (channel, address) DO UPDATE SET code_hash = excluded.code_hash, "
            "expires_at = excluded.expires_at, tries = 0")
        .bind(1, channel)
        .bind(2, address)
        .bind(3, code_hash)
        .bind(4, expires_at)
        .run();
  }

  // Counts the attempt and fetches the code hash in one statement, before the caller compares
  // anything. With max_tries 5, five calls return records with tries 1 to 5 and the sixth gets
  // nullopt, as does an expired or absent code.
  std::optional<CodeRecord> try_code(std::string_view channel, std::string_view address, int64_t now,
                                     int max_tries) override {
    std::lock_guard lock(write_mutex_);
    auto stmt = writer_.prepare(
        "UPDATE codes SET tries = tries + 1 WHERE channel = ?1 AND address = ?2 AND expires_at > ?3 "
        "AND tries < ?4 RETURNING code_hash, expires_at, tries");
    stmt.bind(1, channel).bind(2, address).bind(3, now).bind(4, int64_t{max_tries});
    if (!stmt.step()) return std::nullopt;
    CodeRecord record{stmt.text(0), stmt.int64(1), static_cast<int>(stmt.int64(2))};
    // Finishes the statement so that an error while completing the write is thrown, not lost in
    // the finaliser.
    stmt.run();
    return record;
  }

  void delete_code(std::string_view channel, std::string_view address) override {
    write("DELETE FROM codes WHERE channel = ?1 AND address = ?2", channel, address);
  }

  // Counts hits in the window identified by window_start. A row with start 0 and 3 hits returns 4
  // for another hit at start 0, but 1 for a hit at start 60, which replaces the old window.
  int64_t hit_throttle(std::string_view key, int64_t window_start, int64_t window_end) override {
    std::lock_guard lock(write_mutex_);
    auto stmt = writer_.prepare(
        "INSERT INTO throttles (throttle_key, window_start, window_end, hits) VALUES (?1, ?2, ?3, 1) "
        "ON CONFLICT (throttle_key) DO UPDATE SET "
        "hits = CASE WHEN throttles.window_start = excluded.window_start THEN throttles.hits + 1 ELSE 1 END, "
        "window_start = excluded.window_start, window_end = excluded.window_end "
        "RETURNING hits");
    stmt.bind(1, key).bind(2, window_start).bind(3, window_end);
    if (!stmt.step()) throw StoreError("throttle upsert returned nothing");
    const auto hits = stmt.int64(0);
    stmt.run();
    return hits;
  }

  // Visits, collection by collection and in version order, the records newer than since: with
  // since 5, a record at version 5 is skipped and one at 6 is visited. Deleted records are not
  // filtered out. Returns the user's version for use as a later since, or 0 for an unknown user.
  int64_t pull_each(std::string_view user_id, int64_t since, std::span<const std::string_view> collections,
                    const PullVisitor& visit) override {
    auto reader = borrow_reader();
    // One read transaction: the version and the records come from the same snapshot.
    reader->exec("BEGIN");
    try {
      // A plain BEGIN takes no snapshot yet; this first read fixes the one that the record queries
      // also use.
      auto version_stmt = reader->prepare("SELECT sync_version FROM users WHERE id = ?1");
      version_stmt.bind(1, user_id);
      const auto version = version_stmt.step() ? version_stmt.int64(0) : 0;
      auto records = reader->prepare(
          "SELECT body FROM sync_records WHERE user_id = ?1 AND collection = ?2 AND version > ?3 ORDER BY version");
      for (std::size_t index = 0; index < collections.size(); ++index) {
        // The visitor gets a view into SQLite's row buffer, valid only during the call, so it must
        // copy what it keeps.
        records.bind(1, user_id).bind(2, collections[index]).bind(3, since);
        while (records.step()) visit(index, records.text_view(0));
        records.reset();
      }
      reader->exec("COMMIT");
      return version;
    } catch (...) {
      // Unwinding has already finalised both statements. Without the rollback the connection would
      // return to the pool inside a transaction, and the next pull's BEGIN would fail.
      sqlite3_exec(reader->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::unique_ptr<SyncTransaction> begin_sync_write(std::string_view user_id) override {
    // The mutex is locked before the constructor sends BEGIN, so the shared writer connection
    // never has two transactions started on it at once.
    return std::make_unique<SqliteSyncTransaction>(std::unique_lock(write_mutex_), writer_, std::string(user_id));
  }

  // The bound is inclusive and complements try_code, which accepts only expires_at > now. The
  // three deletes commit separately.
  void purge_expired(int64_t now) override {
    std::lock_guard lock(write_mutex_);
    writer_.prepare("DELETE FROM codes WHERE expires_at <= ?1").bind(1, now).run();
    writer_.prepare("DELETE FROM tokens WHERE expires_at <= ?1").bind(1, now).run();
    writer_.prepare("DELETE FROM throttles WHERE window_end <= ?1").bind(1, now).run();
  }

 private:
  // A reader connection lent for one call and returned to the pool afterwards.
  struct ReaderDeleter {
    // Raw pointer: every Reader must be gone before the store is destroyed.
    SqliteStore* store;
    void operator()(Connection* connection) const { store->return_reader(connection); }
  };
  using Reader = std::unique_ptr<Connection, ReaderDeleter>;

  // Reuses an idle connection or opens one, outside the lock so that other borrowers need not
  // wait. The pool has no upper limit and grows to the highest number of simultaneous readers.
  Reader borrow_reader() {
    {
      std::lock_guard lock(pool_mutex_);
      if (!readers_.empty()) {
        auto* connection = readers_.back().release();
        readers_.pop_back();
        return Reader(connection, ReaderDeleter{this});
      }
    }
    auto connection = std::make_unique<Connection>(path_);
    tune(*connection);
    return Reader(connection.release(), ReaderDeleter{this});
  }

  void return_reader(Connection* connection) {
    std::lock_guard lock(pool_mutex_);
    readers_.emplace_back(connection);
  }

  static std::optional<User> find_by_contact(Connection& db, Contact kind, std::string_view value) {
    auto stmt = db.prepare(std::string(kUserColumns) + "WHERE " + std::string(contact_column(kind)) + " = ?1");
    stmt.bind(1, value);
    return stmt.step() ? std::optional(read_user(stmt)) : std::nullopt;
  }

  // Binds the texts to ?1, ?2 and so on in argument order, whatever their order in the SQL. An
  // UPDATE or DELETE that matches no row is not reported.
  template <typename... Texts>
  void write(std::string_view sql, Texts... texts) {
    std::lock_guard lock(write_mutex_);
    auto stmt = writer_.prepare(sql);
    int index = 0;
    (stmt.bind(++index, std::string_view(texts)), ...);
    stmt.run();
  }

  // Must stay ahead of writer_, which is opened from it during construction.
  std::string path_;
  std::mutex write_mutex_;
  Connection writer_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Connection>> readers_;
};

}  // namespace
}  // namespace sqlite

std::unique_ptr<Store> open_sqlite_store(const std::string& path) {
  const auto parent = std::filesystem::path(path).parent_path();
  // SQLite creates the file but not its directories. A bare file name has an empty parent and
  // skips this.
  if (!parent.empty()) std::filesystem::create_directories(parent);
  return std::make_unique<sqlite::SqliteStore>(path);
}

}  // namespace lumaro::storage
