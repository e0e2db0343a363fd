// Sync records in PostgreSQL. Several service instances may share the
// database, so the per-user version is raised under a row lock held until the
// push commits: versions are handed out one at a time, in commit order, and a
// pull reading in one snapshot never sees version V without everything at or
// below V.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/postgres/pg_pool.h"

namespace lumaro::storage::postgres {

struct IncomingRecord {
  std::string_view collection;
  std::string_view id;
  std::int64_t updated_at;
  bool deleted;
  std::optional<std::string_view> conversation_id;
  std::string_view body;  // the record's JSON text as sent
};

struct PushOutcome {
  std::int64_t version;
  std::int64_t applied;
  bool stale;
};

struct PulledRecord {
  std::string collection;
  std::string body;
};

struct PullOutcome {
  std::int64_t version;
  std::vector<PulledRecord> records;
};

PushOutcome push_records(PgPool& pool, const std::string& user_id, std::int64_t base_version,
                         const std::vector<IncomingRecord>& records);
PullOutcome pull_records(PgPool& pool, const std::string& user_id, std::int64_t since);
std::int64_t delete_conversations(PgPool& pool, const std::string& user_id, const std::vector<std::string>& ids,
                                  std::int64_t now);

}  // namespace lumaro::storage::postgres
