// A bounded pool of PostgreSQL connections shared by the service's worker
// threads, and the transaction helper every store operation runs through.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/postgres/pg_connection.h"

namespace lumaro::storage::postgres {

class PgPool {
 public:
  class Lease {
   public:
    Lease(PgPool& pool, std::unique_ptr<PgConnection> connection) : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&&) = default;
    Lease& operator=(Lease&&) = default;
    ~Lease() {
      if (connection_) pool_->give_back(std::move(connection_));
    }
    PgConnection& operator*() { return *connection_; }
    PgConnection* operator->() { return connection_.get(); }
    // After a failure mid-transaction the connection's state is unknown: close it.
    void discard() { connection_.reset(), pool_->forget_one(); }

   private:
    PgPool* pool_;
    std::unique_ptr<PgConnection> connection_;
  };

  PgPool(std::string conninfo, std::size_t max_connections);
  Lease acquire();

 private:
  void give_back(std::unique_ptr<PgConnection> connection);
  void forget_one();

  std::string conninfo_;
  std::size_t max_connections_;
  std::size_t open_ = 0;
  std::vector<std::unique_ptr<PgConnection>> idle_;
  std::mutex mutex_;
  std::condition_variable available_;
};

// Runs body(connection) inside BEGIN … COMMIT and returns its result. A
// serialisation failure or deadlock runs the whole body again (a few times);
// any other error rolls back and is thrown to the caller.
template <typename Body>
auto transact(PgPool& pool, Body&& body, const char* begin = "BEGIN") {
  constexpr int attempts = 5;
  for (int attempt = 1;; ++attempt) {
    auto connection = pool.acquire();
    try {
      connection->exec(begin);
      if constexpr (std::is_void_v<decltype(body(*connection))>) {
        body(*connection);
        connection->exec("COMMIT");
        return;
      } else {
        auto result = body(*connection);
        connection->exec("COMMIT");
        return result;
      }
    } catch (const PgError& error) {
      bool retry = error.retryable() && attempt < attempts;
      try {
        connection->exec("ROLLBACK");
      } catch (const PgError&) {
        connection.discard();
      }
      if (!retry) throw;
    } catch (...) {
      try {
        connection->exec("ROLLBACK");
      } catch (const PgError&) {
        connection.discard();
      }
      throw;
    }
  }
}

}  // namespace lumaro::storage::postgres
