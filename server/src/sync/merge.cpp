/*
 * Merges one push into the heads stored for a user, entirely in memory. merge() builds a Merger
 * from the heads and feeds it the elements collection by collection. apply() looks up the stored
 * state and whether the parent conversation is deleted, decide() picks the outcome, and put()
 * enters it in both the working state and the pending writes. Since the working state changes at
 * once, later elements of a push are judged against earlier ones. The caller stores what take()
 * returns.
 */
#include "sync/merge.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace lumaro::sync {

// For these collections a deletion also wins over a live record with a later time; see decide().
bool deletion_is_final(std::string_view collection) {
  return collection == "conversations" || collection == "messages" || collection == "parked";
}

namespace {

bool belongs_to_conversation(std::string_view collection) { return collection == "messages" || collection == "parked"; }

}  // namespace

// The order of the checks matters: finality first, then the deleted conversation, and times only
// after both.
Outcome decide(const Incoming& incoming, const std::optional<Stored>& stored,
               const std::optional<int64_t>& conversation_deletion) {
  const bool final_deletion = deletion_is_final(incoming.collection);
  if (stored && stored->deleted && final_deletion && !incoming.deleted) return Outcome::keep;
  // Even a message not stored before gets a marker here. One already deleted is kept as it is, so
  // repeating it causes no write.
  if (conversation_deletion && belongs_to_conversation(incoming.collection)) {
    return stored && stored->deleted ? Outcome::keep : Outcome::store_deleted;
  }
  if (incoming.deleted) {
    if (!stored) return Outcome::store_deleted;
    // A repeated deletion can only move the marker's time forward; an equal time writes nothing.
    if (stored->deleted) return incoming.updated_at > stored->updated_at ? Outcome::store_deleted : Outcome::keep;
    // With a live favourite stored at 100, a deletion at 100 wins the tie and one at 99 loses. A
    // message's deletion at 99 wins all the same.
    return final_deletion || incoming.updated_at >= stored->updated_at ? Outcome::store_deleted : Outcome::keep;
  }
  // Strictly newer, so pushing an unchanged record again does not raise the version.
  if (!stored || incoming.updated_at > stored->updated_at) return Outcome::store_live;
  return Outcome::keep;
}

std::string deletion_marker(std::string_view id, int64_t updated_at) {
  return nlohmann::json{{"id", id}, {"updatedAt", updated_at}, {"deleted", true}}.dump();
}

namespace {

// Keys point into the stored heads and the pushed elements, which outlive the merge.
using Key = std::pair<std::string_view, std::string_view>;  // collection, id

struct KeyHash {
  std::size_t operator()(const Key& key) const noexcept {
    const auto first = std::hash<std::string_view>{}(key.first);
    return first ^ (std::hash<std::string_view>{}(key.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
  }
};

struct Working {
  Stored state;
  std::string_view conversation_id;
};

class Merger {
 public:
  // The heads are moved into the member before any key is taken, because the keys view the
  // member's strings.
  Merger(std::vector<storage::RecordHead> heads, std::size_t incoming) : heads_(std::move(heads)) {
    records_.reserve(heads_.size() + incoming);
    write_index_.reserve(incoming);
    writes_.reserve(incoming);
    for (const auto& head : heads_) {
      const Key key{head.collection, head.id};
      if (belongs_to_conversation(key.first) && !head.conversation_id.empty()) {
        items_by_conversation_.emplace(head.conversation_id, key);
      }
      records_.emplace(key, Working{{head.updated_at, head.deleted}, head.conversation_id});
    }
  }

  // Takes the element's text when it is stored.
  void apply(Incoming& element) {
    // Of the element only `json` is moved away later; the key and the views go on pointing into
    // its other strings.
    const Key key{element.collection, element.id};
    const auto found = records_.find(key);
    std::optional<Stored> stored;
    if (found != records_.end()) stored = found->second.state;
    std::optional<int64_t> conversation_deletion;
    if (belongs_to_conversation(element.collection) && !element.conversation_id.empty()) {
      // Looks in the working state, so a conversation deleted earlier in this push counts too.
      const auto conversation = records_.find(Key{"conversations", element.conversation_id});
      if (conversation != records_.end() && conversation->second.state.deleted) {
        conversation_deletion = conversation->second.state.updated_at;
      }
    }
    switch (decide(element, stored, conversation_deletion)) {
      case Outcome::keep:
        return;
      case Outcome::store_live:
        put(key, element.updated_at, false, element.conversation_id, std::move(element.json));
        return;
      case Outcome::store_deleted: {
        // A message edited at 50 whose conversation was deleted at 80 gets a marker dated 80.
        auto when = element.updated_at;
        if (conversation_deletion) when = std::max(when, *conversation_deletion);
        if (stored && stored->deleted) when = std::max(when, stored->updated_at);
        // A deletion may arrive without its conversation id; the stored one is then carried over.
        const std::string_view conversation_id = found != records_.end() && element.conversation_id.empty()
                                                     ? found->second.conversation_id
                                                     : std::string_view(element.conversation_id);
        put(key, when, true, conversation_id, deletion_marker(element.id, when));
        if (element.collection == "conversations") cascade(element.id, when);
        return;
      }
    }
  }

  std::vector<storage::RecordWrite> take() { return std::move(writes_); }

 private:
  // Deletes the live messages and parked items of a conversation just deleted.
  void cascade(std::string_view conversation_id, int64_t when) {
    const auto [begin, end] = items_by_conversation_.equal_range(conversation_id);
    // Keys are gathered first, so no iterator into the index is held while put() runs, which can
    // insert into it.
    std::vector<Key> items;
    for (auto it = begin; it != end; ++it) items.push_back(it->second);
    for (const auto& key : items) {
      const auto& record = records_.at(key);
      // Index entries are not removed when an item moves to another conversation, hence the
      // comparison.
      if (record.state.deleted || record.conversation_id != conversation_id) continue;
      // A conversation deleted at 100 gives a message edited at 120 a marker dated 120, not older
      // than the edit.
      const auto item_when = std::max(when, record.state.updated_at);
      put(key, item_when, true, conversation_id, deletion_marker(key.second, item_when));
    }
  }

  void put(const Key& key, int64_t updated_at, bool deleted, std::string_view conversation_id, std::string json) {
    auto& record = records_[key];
    // Must run before the record is overwritten, as it compares with the previous conversation.
    if (belongs_to_conversation(key.first) && !conversation_id.empty() && record.conversation_id != conversation_id) {
      items_by_conversation_.emplace(conversation_id, key);
    }
    record = Working{{updated_at, deleted}, conversation_id};
    storage::RecordWrite write{std::string(key.first),       std::string(key.second), updated_at, deleted,
                               std::string(conversation_id), std::move(json)};
    // A record written twice in one push counts once, with its last state.
    const auto [slot, inserted] = write_index_.emplace(key, writes_.size());
    if (inserted) {
      writes_.push_back(std::move(write));
    } else {
      writes_[slot->second] = std::move(write);
    }
  }

  std::vector<storage::RecordHead> heads_;
  std::unordered_map<Key, Working, KeyHash> records_;
  std::unordered_multimap<std::string_view, Key> items_by_conversation_;
  // Position in writes_ of each record already written.
  std::unordered_map<Key, size_t, KeyHash> write_index_;
  std::vector<storage::RecordWrite> writes_;
};

}  // namespace

// Makes one pass over the push per collection and keeps the pushed order within each. An element
// of an unlisted collection matches no pass and is dropped.
std::vector<storage::RecordWrite> merge(std::vector<storage::RecordHead> heads, std::span<Incoming> incoming) {
  Merger merger(std::move(heads), incoming.size());
  for (const auto collection : kCollections) {
    for (auto& element : incoming) {
      if (element.collection == collection) merger.apply(element);
    }
  }
  return merger.take();
}

}  // namespace lumaro::sync
