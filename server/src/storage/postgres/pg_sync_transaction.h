// A push on PostgreSQL. The user's version row is locked FOR UPDATE when the
// transaction begins and stays locked until it commits, so pushes of one user
// through any number of instances run one after the other: none hands out a
// version another already used, and a version becomes visible only together
// with every record stamped with it.
#pragma once

#include <string>

#include "storage/postgres/pg_pool.h"
#include "storage/store.h"

namespace lumaro::storage::postgres {

class PgSyncTransaction final : public SyncTransaction {
 public:
  PgSyncTransaction(PgPool& pool, std::string user_id);
  ~PgSyncTransaction() override;

  int64_t version() override { return version_; }
  std::vector<RecordHead> heads() override;
  void write(std::span<const RecordWrite> records, int64_t version) override;
  void set_version(int64_t version) override;
  void commit() override;

 private:
  PgPool::Lease connection_;
  std::string user_id_;
  int64_t version_ = 0;
  bool open_ = false;
  bool loaded_ = false;  // pushed_records holds this transaction's rows
};

}  // namespace lumaro::storage::postgres
