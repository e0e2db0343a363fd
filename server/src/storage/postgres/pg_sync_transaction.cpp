#include "storage/postgres/pg_sync_transaction.h"

#include <unordered_map>

#include "storage/postgres/pg_array.h"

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
  std::vector<std::string_view> collections, ids, conversations, texts;
  std::vector<std::int64_t> times;
  std::vector<bool> deleted;
  // One upsert may touch a row only once: a key written twice keeps its last record.
  std::unordered_map<std::string_view, std::size_t> last;
  std::vector<std::string> keys;
  keys.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    keys.push_back(records[i].collection + ':' + records[i].id);
    last[keys.back()] = i;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (last[keys[i]] != i) continue;
    const auto& record = records[i];
    collections.push_back(record.collection), ids.push_back(record.id), conversations.push_back(record.conversation_id);
    texts.push_back(record.json), times.push_back(record.updated_at), deleted.push_back(record.deleted);
  }
  // One statement for the whole push: its rows travel as array parameters.
  connection_->query(
      "INSERT INTO sync_records (user_id, collection, id, updated_at, deleted, conversation_id, version, json)"
      " SELECT $1, c, i, u, d, v, $2, j"
      " FROM unnest($3::text[], $4::text[], $5::bigint[], $6::boolean[], $7::text[], $8::text[]) AS t(c, i, u, d, v, j)"
      " ON CONFLICT (user_id, collection, id) DO UPDATE SET updated_at = excluded.updated_at,"
      " deleted = excluded.deleted, conversation_id = excluded.conversation_id, version = excluded.version,"
      " json = excluded.json",
      user_id_, version, text_array(collections), text_array(ids), bigint_array(times), bool_array(deleted),
      text_array(conversations), text_array(texts));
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
