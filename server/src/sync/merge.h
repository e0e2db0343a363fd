// The service's merge of pushed records into what it stores for a user. The
// rules match the clients' own merge: the newer `updatedAt` wins; a deleted
// conversation, message or parked item never returns; a favourite or fixed
// content can, with a newer edit; deleting a conversation deletes its messages
// and parked items.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/store.h"

namespace lumaro::sync {

// The collections in the order a push is applied: conversations first, so their
// deletions in the same push reach the messages and parked items that follow.
constexpr std::string_view kCollections[] = {"conversations", "messages",      "parked",
                                             "favorites",     "fixedContents", "settings"};

bool deletion_is_final(std::string_view collection);

// One element of a pushed collection.
struct Incoming {
  std::string collection;
  std::string id;
  int64_t updated_at = 0;
  bool deleted = false;
  std::string conversation_id;  // messages and parked items
  std::string json;             // the element as sent (minified)
};

// What is stored of a record, as the merge sees it.
struct Stored {
  int64_t updated_at = 0;
  bool deleted = false;
};

enum class Outcome { keep, store_live, store_deleted };

// The decision for one element against the stored record (if any). For a
// message or parked item, `conversation_deletion` is the time its conversation
// was deleted, when it was.
Outcome decide(const Incoming& incoming, const std::optional<Stored>& stored,
               const std::optional<int64_t>& conversation_deletion);

// The deletion marker a pull returns: {"id":…,"updatedAt":…,"deleted":true}.
std::string deletion_marker(std::string_view id, int64_t updated_at);

// Merges the pushed elements into the stored heads; returns the records to
// write. The texts of the elements stored are moved into the writes.
std::vector<storage::RecordWrite> merge(std::vector<storage::RecordHead> heads, std::span<Incoming> incoming);

}  // namespace lumaro::sync
