/*
 * Lends connections to threads: open_ counts idle, leased and still connecting ones and stays
 * within max_connections_, and a thread that finds none free waits until give_back or forget_one
 * wakes it.
 */
#include "storage/postgres/pg_pool.h"

namespace lumaro::storage::postgres {

PgPool::PgPool(std::string conninfo, std::size_t max_connections)
    : conninfo_(std::move(conninfo)), max_connections_(max_connections == 0 ? 1 : max_connections) {}

PgPool::Lease PgPool::acquire() {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      if (connection->healthy()) return Lease(*this, std::move(connection));
      --open_;  // dropped by the server (restart, idle timeout): make a new one
    }
    if (open_ < max_connections_) break;
    available_.wait(lock);
  }
  // Take the slot before unlocking: the limit holds while a slow connect blocks no other thread.
  ++open_;
  lock.unlock();
  try {
    return Lease(*this, std::make_unique<PgConnection>(conninfo_));
  } catch (...) {
    // The connect failed, so its slot goes to a waiter.
    forget_one();
    throw;
  }
}

void PgPool::give_back(std::unique_ptr<PgConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
  }
  available_.notify_one();
}

void PgPool::forget_one() {
  {
    std::lock_guard lock(mutex_);
    --open_;
  }
  available_.notify_one();
}

}  // namespace lumaro::storage::postgres
