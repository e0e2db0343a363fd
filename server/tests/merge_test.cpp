// The service's merge decisions as a table, and the merge of a whole push.
#include "sync/merge.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sync/payload.h"

namespace lumaro::sync {
namespace {

// One row of the table: an incoming record, what is stored under its id, and the verdict. The name
// is printed when the row fails.
struct DecisionCase {
  const char* name;
  const char* collection;
  int64_t incoming_at;
  bool incoming_deleted;
  // Holds the stored time and deleted flag; nullopt means the service has no such record.
  std::optional<Stored> stored;
  // When the record's conversation was deleted, or nullopt if it was not.
  std::optional<int64_t> conversation_deleted_at;
  Outcome expected;
};

// A live edit must be strictly newer than the stored record, while a favourite's deletion also
// wins at an equal time. Conversations, messages and parked items never come back once deleted,
// even at time 99 against 5; favourites and fixed contents do with a newer edit.
TEST(Merge, Decisions) {
  const DecisionCase cases[] = {
      {"new record", "favorites", 5, false, std::nullopt, std::nullopt, Outcome::store_live},
      {"newer edit wins", "favorites", 6, false, Stored{5, false}, std::nullopt, Outcome::store_live},
      {"equal time keeps the stored", "favorites", 5, false, Stored{5, false}, std::nullopt, Outcome::keep},
      {"older edit loses", "conversations", 4, false, Stored{5, false}, std::nullopt, Outcome::keep},
      {"deleted conversation never returns", "conversations", 99, false, Stored{5, true}, std::nullopt, Outcome::keep},
      {"deleted message never returns", "messages", 99, false, Stored{5, true}, std::nullopt, Outcome::keep},
      {"deleted parked item never returns", "parked", 99, false, Stored{5, true}, std::nullopt, Outcome::keep},
      {"newer favourite comes back", "favorites", 6, false, Stored{5, true}, std::nullopt, Outcome::store_live},
      {"newer fixed content comes back", "fixedContents", 6, false, Stored{5, true}, std::nullopt, Outcome::store_live},
      {"older favourite stays deleted", "favorites", 5, false, Stored{5, true}, std::nullopt, Outcome::keep},
      {"deletion of an unknown record is kept", "favorites", 5, true, std::nullopt, std::nullopt,
       Outcome::store_deleted},
      {"final deletion beats a newer record", "conversations", 1, true, Stored{5, false}, std::nullopt,
       Outcome::store_deleted},
      {"favourite deletion at equal time wins", "favorites", 5, true, Stored{5, false}, std::nullopt,
       Outcome::store_deleted},
      {"older favourite deletion loses", "favorites", 4, true, Stored{5, false}, std::nullopt, Outcome::keep},
      {"newer deletion time is taken", "favorites", 7, true, Stored{5, true}, std::nullopt, Outcome::store_deleted},
      {"repeated deletion changes nothing", "messages", 5, true, Stored{5, true}, std::nullopt, Outcome::keep},
      {"message of a deleted conversation", "messages", 1, false, std::nullopt, 3, Outcome::store_deleted},
      {"parked item of a deleted conversation", "parked", 1, false, Stored{1, false}, 3, Outcome::store_deleted},
  };
  for (const auto& c : cases) {
    // The id, conversation id and JSON are the same in every row, so the verdict turns on the
    // columns of the table.
    const Incoming incoming{c.collection, "x", c.incoming_at, c.incoming_deleted, "conv", "{}"};
    EXPECT_EQ(decide(incoming, c.stored, c.conversation_deleted_at), c.expected) << c.name;
  }
}

// Turns each write into text such as "messages:m1-@9", where the minus marks a deletion and the
// number is its time. Sorting makes the comparison independent of the order in which merge() emits
// the writes.
std::vector<std::string> written(const std::vector<storage::RecordWrite>& writes) {
  std::vector<std::string> result;
  for (const auto& w : writes) {
    result.push_back(w.collection + ":" + w.id + (w.deleted ? "-" : "") + "@" + std::to_string(w.updated_at));
  }
  std::sort(result.begin(), result.end());
  return result;
}

// Deleting c1 must reach its stored message m1 and the newly pushed m3, but leave m2, which
// belongs to c2, alone.
TEST(Merge, AConversationDeletionCascadesToStoredAndIncomingItems) {
  std::vector<storage::RecordHead> heads{
      {"conversations", "c1", 1, false, ""},
      {"messages", "m1", 9, false, "c1"},
      {"messages", "m2", 1, false, "c2"},
      {"parked", "p1", 1, true, "c1"},  // already deleted: not written again
  };
  Incoming pushed[] = {
      // A message listed before its conversation's deletion still follows it.
      {"messages", "m3", 2, false, "c1", "{}"},
      {"conversations", "c1", 5, true, "", "{}"},
  };
  // A cascaded deletion takes the later of the two times. m1 was stored at 9 and the conversation
  // deleted at 5, so it keeps 9; m3 came in at 2 and is raised to 5.
  EXPECT_EQ(written(merge(heads, pushed)),
            (std::vector<std::string>{"conversations:c1-@5", "messages:m1-@9", "messages:m3-@5"}));
}

// The second copy is both later in the list and newer, and merge() must fold the two into one
// write instead of writing the same id twice.
TEST(Merge, ARecordPushedTwiceCountsOnceWithItsLastState) {
  Incoming pushed[] = {
      {"favorites", "f", 1, false, "", R"({"id":"f","v":1})"},
      {"favorites", "f", 2, false, "", R"({"id":"f","v":2})"},
  };
  const auto writes = merge({}, pushed);
  // Must be an ASSERT, because the next line indexes the first element.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].json, R"({"id":"f","v":2})");
}

TEST(Payload, ElementsAreReadDefensivelyAndKeptAsSent) {
  // Mixes good elements with bad ones. Those without a string id, the bare string "x", the unknown
  // collection and a settings record with another id are dropped. Bad fields are repaired instead:
  // 12.9 becomes 12, while -4 and "soon" become 0, and a deleted flag of "yes" does not count as
  // true.
  const auto push = parse_push(R"({"baseVer":7,"data":{
    "favorites":[{"id":"f1", "updatedAt": 12.9, "title":"a b"},{"id":3},"x",{"id":"f2","updatedAt":-4},
                 {"id":"f3","updatedAt":"soon","deleted":"yes"}],
    "messages":[{"id":"m1","conversationId":"c1","deleted":true,"updatedAt":3}],
    "settings":[{"id":"other","updatedAt":1},{"id":"settings","updatedAt":2}],
    "unknown":[{"id":"u"}]}})");
  ASSERT_TRUE(push);
  EXPECT_EQ(push->base_version, 7);
  std::vector<std::string> seen;
  for (const auto& e : push->elements) {
    // Spells out each element as collection, id and time, then a minus if deleted and the
    // conversation id if there is one.
    seen.push_back(e.collection + ":" + e.id + "@" + std::to_string(e.updated_at) + (e.deleted ? "-" : "") +
                   (e.conversation_id.empty() ? "" : "/" + e.conversation_id));
  }
  // The message comes first although the favourites were sent before it, so the result follows the
  // parser's collection order and not the input's.
  EXPECT_EQ(seen, (std::vector<std::string>{"messages:m1@3-/c1", "favorites:f1@12", "favorites:f2@0", "favorites:f3@0",
                                            "settings:settings@2"}));
  // The stored JSON keeps the original 12.9 and the sender's key order, although the parsed time
  // was cut to 12. Spaces between tokens are gone, while the one inside the title stays.
  EXPECT_EQ(push->elements[1].json, R"({"id":"f1","updatedAt":12.9,"title":"a b"})");

  // Broken JSON and a "data" that is not an object reject the whole push. An empty object without
  // "baseVer" is still a valid push.
  EXPECT_FALSE(parse_push("{"));
  EXPECT_FALSE(parse_push(R"({"data":[]})"));
  EXPECT_TRUE(parse_push(R"({"data":{}})"));
}

}  // namespace
}  // namespace lumaro::sync
