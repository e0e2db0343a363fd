// The PostgreSQL sync store against a real database (LUMARO_TEST_DATABASE, a
// libpq connection string; the tests skip without it). Two pools stand for
// two service instances sharing the database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "storage/postgres/pg_migrations.h"
#include "storage/postgres/pg_pool.h"
#include "storage/postgres/pg_sync.h"

namespace lumaro::storage::postgres {
namespace {

// Calls the sync functions directly, with no HTTP service between, through two pools on one
// database. SetUp migrates the schema and picks a fresh user; the helpers work for that user
// alone, which keeps rows left by earlier tests out of the results, as nothing here deletes them.
// A test lists its records as Spec values, batch turns them into records with JSON bodies, and
// push sends them through the pool it is given. The tests then check the returned version, applied
// count and stale flag, and what a pull gives back. The exact version numbers rely on a new user's
// first push getting version 1.
class PgSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* conninfo = std::getenv("LUMARO_TEST_DATABASE");
    if (!conninfo || std::string_view(conninfo).find("postgres") == std::string_view::npos) {
      GTEST_SKIP() << "LUMARO_TEST_DATABASE names no PostgreSQL database";
    }
    first_ = std::make_unique<PgPool>(conninfo, 4);
    second_ = std::make_unique<PgPool>(conninfo, 4);
    auto lease = first_->acquire();
    // Runs before each test, so from the second one on it meets a schema that is already up to
    // date.
    migrate(*lease, schema_migrations());
    user_ = "user-" + std::to_string(std::random_device{}()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  struct Spec {
    std::string collection, id;
    std::int64_t updated_at;
    bool deleted = false;
    std::string conversation_id = {};
  };
  // Keeps the body texts beside the records built from them, so that a record referring to its
  // body stays valid as long as the Batch lives.
  struct Batch {
    std::vector<std::string> bodies;
    std::vector<IncomingRecord> records;
  };
  static Batch batch(const std::vector<Spec>& specs) {
    Batch out;
    out.bodies.reserve(specs.size());
    for (const auto& spec : specs) {
      // The id goes in unescaped, so a Spec id must hold no quotes or backslashes. The text value
      // contains an escaped quote, which lets a test see whether the body comes back as it was
      // sent.
      out.bodies.push_back("{\"id\":\"" + spec.id + "\",\"updatedAt\":" + std::to_string(spec.updated_at) +
                           (spec.deleted ? ",\"deleted\":true}" : ",\"text\":\"x\\\"y\"}"));
    }
    // A second pass, begun when bodies has its final size: growing the vector moves its strings,
    // and a view into a moved short string would dangle.
    for (std::size_t i = 0; i < specs.size(); ++i) {
      const auto& spec = specs[i];
      // An empty conversation id in the Spec means the record belongs to no conversation and is
      // passed as nullopt.
      out.records.push_back({spec.collection, spec.id, spec.updated_at, spec.deleted,
                             spec.conversation_id.empty() ? std::nullopt
                                                          : std::optional<std::string_view>(spec.conversation_id),
                             out.bodies[i]});
    }
    return out;
  }
  PushOutcome push(PgPool& pool, std::int64_t base, const std::vector<Spec>& specs) {
    // A named local, so that the bodies outlive the push_records call that reads them.
    auto input = batch(specs);
    return push_records(pool, user_, base, input.records);
  }
  // collection:id → the record a pull from 0 returns
  std::map<std::string, nlohmann::json> everything() {
    std::map<std::string, nlohmann::json> out;
    // The loop's reference binds to a member of the returned temporary, which keeps the whole
    // result alive until the loop ends.
    for (auto& record : pull_records(*second_, user_, 0).records) {
      auto parsed = nlohmann::json::parse(record.body);
      out[record.collection + ":" + parsed["id"].get<std::string>()] = parsed;
    }
    return out;
  }

  std::unique_ptr<PgPool> first_, second_;
  std::string user_;
};

TEST_F(PgSyncTest, PushThroughOneInstanceIsPulledThroughTheOther) {
  auto first = push(*first_, 0, {{"favorites", "f1", 10}, {"conversations", "c1", 10}});
  // Both records of the push share one version: it counts pushes, while applied counts records.
  EXPECT_EQ(first.version, 1);
  EXPECT_EQ(first.applied, 2);
  EXPECT_FALSE(first.stale);
  auto pulled = pull_records(*second_, user_, 0);
  EXPECT_EQ(pulled.version, 1);
  ASSERT_EQ(pulled.records.size(), 2u);
  EXPECT_EQ(pulled.records[0].body.find("x\\\"y") != std::string::npos, true) << "body kept as sent";
  EXPECT_TRUE(pull_records(*second_, user_, 1).records.empty());
  // Nothing newer: nothing applied, the version stays, and a base below it is stale.
  auto again = push(*second_, 0, {{"favorites", "f1", 10}});
  EXPECT_EQ(again.applied, 0);
  EXPECT_EQ(again.version, 1);
  EXPECT_TRUE(again.stale);
}

TEST_F(PgSyncTest, MergeKeepsTheNewestAndHonoursFinalDeletion) {
  // m1 and p1 name the conversation conv while other names none; that alone decides which of them
  // the later deletion of conv reaches.
  push(*first_, 0,
       {{"favorites", "fav", 10}, {"fixedContents", "fix", 10}, {"conversations", "conv", 10},
        {"messages", "m1", 10, false, "conv"}, {"parked", "p1", 10, false, "conv"}, {"messages", "other", 10}});
  // Older edit ignored; favourite deleted then revived by a newer edit; conversation deleted for good.
  push(*second_, 1, {{"favorites", "fav", 5}, {"fixedContents", "fix", 20, true}, {"conversations", "conv", 20, true}});
  // The fixed content at 30 beats its deletion at 20 and is applied. The conversation at 40 and m1
  // at 50 are newer than the deletion too, yet are refused. m2 is unknown so far and is stored,
  // but as a deletion marker.
  auto after = push(*first_, 2,
                    {{"fixedContents", "fix", 30}, {"conversations", "conv", 40}, {"messages", "m1", 50, false, "conv"},
                     {"messages", "m2", 50, false, "conv"}});
  auto all = everything();
  // Six records from the first push plus m2: deleted ones stay as markers, so a pull from 0 still
  // returns them.
  EXPECT_EQ(all.size(), 7u);
  // at() throws for a missing key, so a record that vanished fails the test instead of passing as
  // not deleted.
  auto deleted = [&](const std::string& key) { return all.at(key).value("deleted", false); };
  EXPECT_FALSE(deleted("favorites:fav"));
  EXPECT_FALSE(deleted("fixedContents:fix")) << "a newer edit brings a favourite or fixed content back";
  EXPECT_TRUE(deleted("conversations:conv")) << "a deleted conversation never returns";
  EXPECT_TRUE(deleted("messages:m1")) << "cascade";
  EXPECT_TRUE(deleted("parked:p1")) << "cascade";
  EXPECT_TRUE(deleted("messages:m2")) << "a new message of a deleted conversation is stored as deleted";
  EXPECT_FALSE(deleted("messages:other"));
  EXPECT_EQ(after.applied, 2) << "the fixed content and the new message's marker";
}

TEST_F(PgSyncTest, DeleteConversationsWritesMarkersOthersPull) {
  push(*first_, 0, {{"conversations", "a", 10}, {"messages", "ma", 10, false, "a"}, {"conversations", "b", 10}});
  auto version = delete_conversations(*second_, user_, {"a", "missing"}, 100);
  EXPECT_EQ(version, 2);
  auto changed = pull_records(*first_, user_, 1);
  EXPECT_EQ(changed.version, 2);
  // Conversation b stays at version 1, so a pull since 1 leaves it out.
  EXPECT_EQ(changed.records.size(), 3u) << "a, its message, and a marker for the unknown id";
  EXPECT_EQ(delete_conversations(*second_, user_, {"a"}, 200), 2) << "deleting again changes nothing";
}

// Pushes race through both instances while a reader pulls by version: every
// push that changed something gets its own version, and the reader, moving
// `since` to each pulled version, ends up with every record.
TEST_F(PgSyncTest, ConcurrentPushesNeverShareAVersionAndPullsMissNothing) {
  constexpr int writers = 4, pushes_each = 25;
  // Sized up front, and each thread appends only to its own inner list, so no lock is needed; the
  // lists are read after the join.
  std::vector<std::vector<std::int64_t>> versions(writers);
  std::atomic<bool> done = false;
  std::set<std::string> seen;
  std::thread reader([&] {
    std::int64_t since = 0;
    auto read = [&] {
      auto pulled = pull_records(*second_, user_, since);
      for (auto& record : pulled.records) seen.insert(record.body);
      // A push that became visible later with a version at or below this one would be skipped for
      // good, and seen would end up short.
      since = pulled.version;
    };
    while (!done) read();
    // One last pull after the flag is set picks up pushes that landed after the loop's final read.
    read();
  });
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([&, w] {
      PgPool& pool = w % 2 ? *second_ : *first_;
      for (int i = 0; i < pushes_each; ++i) {
        auto id = "w" + std::to_string(w) + "-" + std::to_string(i);
        // Base 0 is stale for all but the first push, but a stale push is still applied and gets
        // its version.
        versions[static_cast<std::size_t>(w)].push_back(push(pool, 0, {{"favorites", id, 1}}).version);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  done = true;
  reader.join();
  std::set<std::int64_t> distinct;
  for (auto& list : versions) distinct.insert(list.begin(), list.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(writers * pushes_each));
  // 4 × 25 = 100 distinct versions with 100 as the highest: counting from 1, no number was
  // skipped.
  EXPECT_EQ(*distinct.rbegin(), writers * pushes_each);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(writers * pushes_each));
}

}  // namespace
}  // namespace lumaro::storage::postgres
