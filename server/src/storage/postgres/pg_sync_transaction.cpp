#include "storage/postgres/pg_sync_transaction.h"

#include <unordered_map>

#include "storage/postgres/pg_copy.h"

namespace lumaro::storage::postgres {

PgSyncTransaction::PgSyncTransaction(PgPool& pool, std::string user_id)
    : connection_(pool.acquire()), user_id_(std::move(user_id)) {
  connection_->exec("BEGIN");
  open_ = true;
  try {
    connection_->query("INSERT INTO sync_versions (user_id) VALUES ($1) ON CONFLICT (user_id) DO NOTHING", user_id_);
    version_ =
        connection_->query("SELECT version FROM sync_versions WHERE user_id = $1 FOR UPDATE", user_id_).int64(0, 0);
  } catch (...) {
    connection_->exec("ROLLBACK");
    open_ = false;
    throw;
  }
}

PgSyncTransaction::~PgSyncTransaction() {
  if (!open_) return;
  try {
    connection_->exec("ROLLBACK");
  } catch (const PgError&) {
    connection_.discard();  // the connection's state is unknown: never hand it out again
  }
}

std::vector<RecordHead> PgSyncTransaction::heads() {
  auto rows = connection_->query(
      "SELECT collection, id, updated_at, deleted, conversation_id FROM sync_records WHERE user_id = $1", user_id_);
  std::vector<RecordHead> heads;
  heads.reserve(static_cast<std::size_t>(rows.rows()));
  for (int row = 0; row < rows.rows(); ++row) {
    heads.push_back({std::string(rows.text(row, 0)), std::string(rows.text(row, 1)), rows.int64(row, 2),
                     rows.boolean(row, 3), std::string(rows.text(row, 4))});
  }
  return heads;
}

void PgSyncTransaction::write(std::span<const RecordWrite> records, int64_t version) {
  if (records.empty()) return;
  // One upsert may touch a row only once: a key written twice keeps its last record.
  std::unordered_map<std::string, std::size_t> last;
  last.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) last[records[i].collection + ':' + records[i].id] = i;
  BinaryCopy rows;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& record = records[i];
    if (last[record.collection + ':' + record.id] != i) continue;
    rows.row(6);
    rows.text(record.collection);
    rows.text(record.id);
    rows.bigint(record.updated_at);
    rows.boolean(record.deleted);
    rows.text(record.conversation_id);
    rows.text(record.json);
  }
  // The whole push is loaded with one COPY into a table of this session, then
  // merged into the stored records with one statement.
  connection_->exec_script(
      "CREATE TEMP TABLE IF NOT EXISTS pushed_records (collection text, id text, updated_at bigint,"
      " deleted boolean, conversation_id text, json text) ON COMMIT DELETE ROWS");
  // Its rows go at commit; a second write in one transaction must not store the first's again.
  if (loaded_) connection_->exec_script("DELETE FROM pg_temp.pushed_records");
  loaded_ = true;
  connection_->copy_in("COPY pg_temp.pushed_records FROM STDIN (FORMAT binary)", rows.finish());
  connection_->query(
      "INSERT INTO sync_records (user_id, collection, id, updated_at, deleted, conversation_id, version, json)"
      " SELECT $1, collection, id, updated_at, deleted, conversation_id, $2, json FROM pg_temp.pushed_records"
      " ON CONFLICT (user_id, collection, id) DO UPDATE SET updated_at = excluded.updated_at,"
      " deleted = excluded.deleted, conversation_id = excluded.conversation_id, version = excluded.version,"
      " json = excluded.json",
      user_id_, version);
}

void PgSyncTransaction::set_version(int64_t version) {
  connection_->query("UPDATE sync_versions SET version = $2 WHERE user_id = $1", user_id_, version);
  version_ = version;
}

void PgSyncTransaction::commit() {
  connection_->exec("COMMIT");
  open_ = false;
}

}  // namespace lumaro::storage::postgres
