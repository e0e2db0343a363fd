/*
 * Merges pushed records into a user's stored set and reads them back by version. A push locks the
 * user's version row, plans each record against the states stored or planned so far, writes the
 * plan in one statement, cascades conversation deletions to their children and raises the version
 * last. delete_conversations keeps the same order without the planning. The rows changed by one
 * call share one new version, which is how a pull from an older version finds them.
 */
#include "storage/postgres/pg_sync.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <utility>

#include "storage/postgres/pg_array.h"

namespace lumaro::storage::postgres {
namespace {

using Key = std::pair<std::string, std::string>;  // collection, id

// What is known of one key: its stored row or, once a record for it is planned, the planned
// outcome.
struct State {
  std::int64_t updated_at;
  bool deleted;
};

// One row to insert or overwrite; body is either the record's text as pushed or a marker from
// marker_body.
struct Write {
  std::string collection, id;
  std::int64_t updated_at;
  bool deleted;
  std::optional<std::string> conversation_id;
  std::string body;
};

// Once a conversation, message or parked item has a deletion marker, no live
// copy brings it back; favourites and fixed contents come back when edited later.
bool deletion_is_final(std::string_view collection) {
  return collection == "conversations" || collection == "messages" || collection == "parked";
}

// cascade names the same two collections in its SQL, so a change here is needed there too.
bool belongs_to_conversation(std::string_view collection) {
  return collection == "messages" || collection == "parked";
}

std::string marker_body(std::string_view id, std::int64_t updated_at) {
  // For id c1 at time 5 this gives {"deleted":true,"id":"c1","updatedAt":5}; nothing of the
  // record's content is kept.
  return nlohmann::json{{"id", id}, {"updatedAt", updated_at}, {"deleted", true}}.dump();
}

// Raises the user's version row under a lock held until commit; returns the current version.
std::int64_t lock_version(PgConnection& db, const std::string& user_id) {
  // A user's first push has no row to lock, so one is made with version 0. FOR UPDATE then makes a
  // second writer for this user wait until the first one ends.
  db.query("INSERT INTO sync_versions (user_id) VALUES ($1) ON CONFLICT (user_id) DO NOTHING", user_id);
  return db.query("SELECT version FROM sync_versions WHERE user_id = $1 FOR UPDATE", user_id).int64(0, 0);
}

// A key with no stored row is simply missing from the map. A repeated key brings the same row
// again, and emplace keeps the first.
std::map<Key, State> stored_states(PgConnection& db, const std::string& user_id, const std::vector<Key>& keys) {
  std::vector<std::string_view> collections, ids;
  for (const auto& [collection, id] : keys) collections.push_back(collection), ids.push_back(id);
  auto rows = db.query(
      "SELECT r.collection, r.id, r.updated_at, r.deleted FROM unnest($2::text[], $3::text[]) AS k(collection, id)"
      " JOIN sync_records r ON r.user_id = $1 AND r.collection = k.collection AND r.id = k.id",
      user_id, text_array(collections), text_array(ids));
  std::map<Key, State> states;
  for (int row = 0; row < rows.rows(); ++row) {
    states.emplace(Key{rows.text(row, 0), rows.text(row, 1)}, State{rows.int64(row, 2), rows.boolean(row, 3)});
  }
  return states;
}

// Position n of each array describes writes[n], and unnest zips the arrays back into rows. A key
// must not occur twice in writes, because PostgreSQL refuses an ON CONFLICT DO UPDATE that would
// change one row twice.
void write_rows(PgConnection& db, const std::string& user_id, std::int64_t version, const std::vector<Write>& writes) {
  if (writes.empty()) return;
  std::vector<std::string_view> collections, ids, conversations, bodies;
  std::vector<std::int64_t> times;
  std::vector<bool> deleted;
  for (const auto& write : writes) {
    collections.push_back(write.collection), ids.push_back(write.id), bodies.push_back(write.body);
    times.push_back(write.updated_at), deleted.push_back(write.deleted);
    conversations.push_back(write.conversation_id ? std::string_view(*write.conversation_id) : std::string_view());
  }
  // An empty conversation id stands for none (ids are never empty: records without one are not accepted).
  db.query(
      "INSERT INTO sync_records (user_id, collection, id, updated_at, deleted, conversation_id, version, body)"
      " SELECT $1, c, i, u, d, nullif(v, ''), $2, b"
      " FROM unnest($3::text[], $4::text[], $5::bigint[], $6::boolean[], $7::text[], $8::text[]) AS t(c, i, u, d, v, b)"
      " ON CONFLICT (user_id, collection, id) DO UPDATE SET updated_at = excluded.updated_at,"
      " deleted = excluded.deleted, conversation_id = excluded.conversation_id, version = excluded.version,"
      " body = excluded.body",
      user_id, version, text_array(collections), text_array(ids), bigint_array(times), bool_array(deleted),
      text_array(conversations), text_array(bodies));
}

// Messages and parked items of deleted conversations get deletion markers of their own.
std::int64_t cascade(PgConnection& db, const std::string& user_id, std::int64_t version,
                     const std::vector<std::string>& conversation_ids) {
  if (conversation_ids.empty()) return 0;
  // The markers of the conversations must be written before this, since the join takes only rows
  // with c.deleted. A live message at 12 under a conversation deleted at 9 becomes a marker at 12.
  // Children that are markers already keep their time and version and are not counted.
  auto result = db.query(
      "UPDATE sync_records m SET deleted = true, updated_at = greatest(m.updated_at, c.updated_at), version = $2,"
      " body = json_build_object('id', m.id, 'updatedAt', greatest(m.updated_at, c.updated_at), 'deleted', true)::text"
      " FROM sync_records c"
      " WHERE c.user_id = $1 AND c.collection = 'conversations' AND c.id = ANY($3::text[]) AND c.deleted"
      " AND m.user_id = $1 AND m.collection IN ('messages', 'parked') AND m.conversation_id = c.id AND NOT m.deleted",
      user_id, version, text_array(conversation_ids));
  // libpq reports the number of changed rows as text.
  return std::stoll(PQcmdTuples(result.raw()));
}

// Relies on lock_version having run in the same transaction: it made the row this UPDATE needs and
// holds it against other writers.
void finish(PgConnection& db, const std::string& user_id, std::int64_t version) {
  db.query("UPDATE sync_versions SET version = $2 WHERE user_id = $1", user_id, version);
}

}  // namespace

PushOutcome push_records(PgPool& pool, const std::string& user_id, std::int64_t base_version,
                         const std::vector<IncomingRecord>& records) {
  // Conversations first, so their deletion markers decide their messages' fate in the same push.
  std::vector<const IncomingRecord*> ordered;
  for (const auto& record : records) ordered.push_back(&record);
  // Stable, so the order sent is kept apart from the conversations: message A, conversation B,
  // message C become B, A, C. Records that repeat a key are thus still handled in the order they
  // came.
  std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) {
    return (a->collection == "conversations") > (b->collection == "conversations");
  });
  std::vector<Key> keys;
  for (const auto* record : ordered) {
    keys.emplace_back(record->collection, record->id);
    // The parent's state is loaded too, so a message is also checked against a conversation
    // deleted by an earlier push.
    if (record->conversation_id && belongs_to_conversation(record->collection)) {
      keys.emplace_back("conversations", *record->conversation_id);
    }
  }

  // transact may run this body again after a deadlock, so everything it changes is created inside;
  // ordered and keys are only read.
  return transact(pool, [&](PgConnection& db) {
    std::int64_t current = lock_version(db, user_id);
    std::int64_t next = current + 1;
    auto states = stored_states(db, user_id, keys);
    std::vector<Write> writes;
    std::map<Key, std::size_t> written;  // key → index in writes, so a repeated key updates its row
    std::vector<std::string> deleted_conversations;
    // Stores a write and makes it the state that later records of this push are compared with. A
    // message sent at 5 and again at 8 ends as one entry in writes, holding the second.
    auto plan = [&](Write write) {
      Key key{write.collection, write.id};
      states[key] = State{write.updated_at, write.deleted};
      // A conversation's marker is final, so an id listed here cannot become live again later in
      // the push.
      if (write.deleted && write.collection == "conversations") deleted_conversations.push_back(write.id);
      if (auto found = written.find(key); found != written.end()) {
        writes[found->second] = std::move(write);
      } else {
        written.emplace(std::move(key), writes.size());
        writes.push_back(std::move(write));
      }
    };

    for (const auto* record : ordered) {
      std::int64_t r = std::max<std::int64_t>(record->updated_at, 0);
      auto stored = states.find(Key{record->collection, record->id});
      bool exists = stored != states.end();
      std::optional<std::string> conversation =
          record->conversation_id ? std::optional<std::string>(*record->conversation_id) : std::nullopt;
      if (deletion_is_final(record->collection) && exists && stored->second.deleted && !record->deleted) continue;
      if (belongs_to_conversation(record->collection) && conversation) {
        auto parent = states.find(Key{"conversations", *conversation});
        // The parent may be deleted in the database or earlier in this push; either way the child
        // becomes a marker, even if it was sent live.
        if (parent != states.end() && parent->second.deleted) {
          if (exists && stored->second.deleted) continue;
          // The latest time wins: sent at 5, stored at 7 and parent deleted at 9 gives 9. The -1
          // for no stored row never wins, as r is at least 0.
          std::int64_t at = std::max({r, parent->second.updated_at, exists ? stored->second.updated_at : -1});
          plan({std::string(record->collection), std::string(record->id), at, true, conversation,
                marker_body(record->id, at)});
          continue;
        }
      }
      if (record->deleted) {
        if (exists && stored->second.deleted) continue;
        // Final collections accept a deletion whatever its time. Elsewhere it must not be older
        // than the stored row, so at equal times the deletion wins.
        if (exists && !deletion_is_final(record->collection) && r < stored->second.updated_at) continue;
        plan({std::string(record->collection), std::string(record->id), r, true, conversation,
              marker_body(record->id, r)});
        continue;
      }
      // At equal times the stored row stays, so sending a live record again changes nothing.
      if (exists && r <= stored->second.updated_at) continue;
      plan({std::string(record->collection), std::string(record->id), r, false, conversation,
            std::string(record->body)});
    }

    write_rows(db, user_id, next, writes);
    // cascade reads the markers write_rows has just stored, so it has to come second. Children
    // already planned as markers are not counted twice, because it skips deleted rows.
    auto applied = static_cast<std::int64_t>(writes.size()) + cascade(db, user_id, next, deleted_conversations);
    if (applied > 0) finish(db, user_id, next);
    // From version 7, a push that changes something returns 8; one that changes nothing returns 7.
    // The last value is true when the client's base was behind, such as 5 against 7.
    return PushOutcome{applied > 0 ? next : current, applied, base_version < current};
  });
}

PullOutcome pull_records(PgPool& pool, const std::string& user_id, std::int64_t since) {
  // One snapshot for the version and the records, so the version never runs ahead of what was read.
  return transact(
      pool,
      [&](PgConnection& db) {
        PullOutcome outcome{0, {}};
        auto version = db.query("SELECT version FROM sync_versions WHERE user_id = $1", user_id);
        // The writers above make the version row before any record, so without it there is nothing
        // to read.
        if (version.rows() == 0) return outcome;
        outcome.version = version.int64(0, 0);
        auto rows = db.query(
            "SELECT collection, body FROM sync_records WHERE user_id = $1 AND version > $2 ORDER BY version",
            user_id, since);
        outcome.records.reserve(static_cast<std::size_t>(rows.rows()));
        for (int row = 0; row < rows.rows(); ++row) {
          // Copied, since the views end with rows when the body returns.
          outcome.records.push_back({std::string(rows.text(row, 0)), std::string(rows.text(row, 1))});
        }
        return outcome;
      },
      "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

// Marks the given conversations deleted, even those not stored yet, and their live children with
// them; returns the resulting version. A conversation stored at 12 and deleted with now at 10
// keeps 12, so its time never goes back.
std::int64_t delete_conversations(PgPool& pool, const std::string& user_id, const std::vector<std::string>& ids,
                                  std::int64_t now) {
  return transact(pool, [&](PgConnection& db) {
    std::int64_t current = lock_version(db, user_id);
    std::int64_t next = current + 1;
    // A new marker, or a live conversation turned into one; existing markers stay as they are.
    auto marked = db.query(
        "INSERT INTO sync_records (user_id, collection, id, updated_at, deleted, version, body)"
        " SELECT $1, 'conversations', i, $2, true, $3,"
        "  json_build_object('id', i, 'updatedAt', $2::bigint, 'deleted', true)::text"
        " FROM unnest($4::text[]) AS t(i)"
        " ON CONFLICT (user_id, collection, id) DO UPDATE SET updated_at = greatest(sync_records.updated_at,"
        " excluded.updated_at), deleted = true, version = excluded.version,"
        " body = json_build_object('id', excluded.id, 'updatedAt', greatest(sync_records.updated_at,"
        " excluded.updated_at), 'deleted', true)::text"
        " WHERE NOT sync_records.deleted",
        user_id, now, next, text_array(ids));
    // Conversations that were markers already are not counted, but cascade still gets their ids
    // and marks any live child left under them. If neither step changes a row, the version stays.
    std::int64_t applied = std::stoll(PQcmdTuples(marked.raw())) + cascade(db, user_id, next, ids);
    if (applied > 0) finish(db, user_id, next);
    return applied > 0 ? next : current;
  });
}

}  // namespace lumaro::storage::postgres
