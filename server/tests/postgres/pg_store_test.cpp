// The PostgreSQL backend through the Store interface, against a real database
// named by LUMARO_TEST_DATABASE (the tests skip without one). Each test works
// in a schema of its own; two stores opened on it stand for two service
// instances sharing the database.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "storage/postgres/pg_connection.h"
#include "storage/store.h"

namespace lumaro::storage {
namespace {

// The collections these tests write, in the order a pull hands them over.
constexpr std::string_view kCollections[] = {"favorites", "messages"};

std::string test_database() {
  const char* uri = std::getenv("LUMARO_TEST_DATABASE");
  return uri && std::string_view(uri).starts_with("postgres") ? uri : "";
}

class PgStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto base = test_database();
    if (base.empty()) GTEST_SKIP() << "LUMARO_TEST_DATABASE names no PostgreSQL database";
    schema_ = "t" + std::to_string(std::random_device{}());
    postgres::PgConnection(base).exec("CREATE SCHEMA " + schema_);  // digits only: safe as SQL text
    uri_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
    // Both instances start at once on the empty schema: one migrates, the other waits and finds it done.
    std::thread other([&] { second = open_store(uri_); });
    first = open_store(uri_);
    other.join();
  }
  void TearDown() override {
    first.reset(), second.reset();
    if (!schema_.empty()) postgres::PgConnection(test_database()).exec("DROP SCHEMA " + schema_ + " CASCADE");
  }

  User add_user(Store& store, std::string id, std::string phone) {
    return store.insert_user(NewUser{id, "c-" + id, phone, std::nullopt, std::nullopt, 1});
  }

  // Runs `each(index)` on `count` threads at once.
  template <typename Each>
  static void race(int count, Each each) {
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) threads.emplace_back(each, i);
    for (auto& thread : threads) thread.join();
  }

  std::string schema_, uri_;
  std::unique_ptr<Store> first, second;
};

TEST_F(PgStoreTest, AccountsCodesAndTokensAreSharedByBothInstances) {
  add_user(*first, "u1", "13800138000");
  auto again = add_user(*second, "u2", "13800138000");
  EXPECT_EQ(again.id, "u1") << "a second sign-up with the same phone gets the first user";
  second->set_nickname("u1", "小明");
  EXPECT_EQ(first->user_by_contact(Contact::phone, "13800138000")->nickname, "小明");
  EXPECT_FALSE(first->user_by_contact(Contact::email, "13800138000"));

  first->insert_token("t1", "u1", 0, 100);
  second->revoke_token("t1");
  EXPECT_TRUE(first->token("t1")->revoked);
  second->purge_expired(100);
  EXPECT_FALSE(first->token("t1"));

  // Reopening finds the schema at its version and migrates nothing again.
  EXPECT_NO_THROW(open_store(uri_));
}

TEST_F(PgStoreTest, RacingInstancesNeverAllowMoreTriesOrLoseAThrottleHit) {
  first->put_code("sms", "13800138000", "hash", 1000);
  std::atomic<int> allowed = 0;
  race(12, [&](int i) {
    if ((i % 2 ? *first : *second).try_code("sms", "13800138000", 10, 5)) ++allowed;
  });
  EXPECT_EQ(allowed, 5);

  std::vector<int64_t> counts(20);
  race(20, [&](int i) { counts[static_cast<std::size_t>(i)] = (i % 2 ? *first : *second).hit_throttle("ip", 0, 60); });
  EXPECT_EQ(std::set<int64_t>(counts.begin(), counts.end()).size(), 20u) << "every hit counted once";
  EXPECT_EQ(first->hit_throttle("ip", 60, 120), 1) << "a new window starts again";
  EXPECT_EQ(second->hit_throttle("ip", 0, 60), 2) << "a late hit of the old window counts in the current one";
}

TEST_F(PgStoreTest, RecordsKeepTheirTextAndOnlyCommittedPushesArePulled) {
  add_user(*first, "u1", "13800138000");
  std::string text = R"({"id":"f1","content":"引号\"、反斜杠\\、😀","updatedAt":5})";
  {
    auto push = first->begin_sync_write("u1");
    EXPECT_EQ(push->version(), 0);
    std::vector<RecordWrite> records{{"favorites", "f1", 1, false, "", "old"},
                                     {"favorites", "f1", 5, false, "", text},
                                     {"messages", "m1", 5, true, "c1", R"({"id":"m1","deleted":true})"}};
    push->write(records, 1);
    push->set_version(1);
    push->commit();
  }
  {
    auto abandoned = second->begin_sync_write("u1");
    std::vector<RecordWrite> records{{"favorites", "f2", 5, false, "", "{}"}};
    abandoned->write(records, 2);
    abandoned->set_version(2);
  }
  auto pulled = second->pull("u1", 0, kCollections);
  EXPECT_EQ(pulled.version, 1);
  ASSERT_EQ(pulled.records.size(), 2u);
  EXPECT_EQ(pulled.records[0].json, text) << "the last write of a key wins, byte for byte";
  auto heads = second->begin_sync_write("u1")->heads();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_TRUE(heads[0].collection == "messages" ? heads[0].deleted : heads[1].deleted);
  EXPECT_EQ(heads[0].collection == "messages" ? heads[0].conversation_id : heads[1].conversation_id, "c1");
  EXPECT_TRUE(first->pull("u1", 1, kCollections).records.empty());
  EXPECT_EQ(first->pull("nobody", 0, kCollections).version, 0);

  // The instance whose push was abandoned (its load table rolled back with it) still stores the next one.
  {
    auto push = second->begin_sync_write("u1");
    std::vector<RecordWrite> records{{"favorites", "f3", 6, false, "", R"({"id":"f3"})"}};
    push->write(records, 2);
    push->write(records, 2);  // a second write in one transaction stores only its own rows
    push->set_version(2);
    push->commit();
  }
  const auto after = first->pull("u1", 1, kCollections);
  ASSERT_EQ(after.records.size(), 1u);
  EXPECT_EQ(after.records[0].json, R"({"id":"f3"})");
}

// Pushes race through both instances while a reader pulls by version: each
// push gets a version of its own, and the reader, moving `since` to every
// version it is given, ends up with every record.
TEST_F(PgStoreTest, ConcurrentPushesNeverShareAVersionAndPullsMissNothing) {
  add_user(*first, "u1", "13800138000");
  constexpr int writers = 4, pushes_each = 25;
  std::vector<std::vector<int64_t>> versions(writers);
  std::atomic<bool> done = false;
  std::set<std::string> seen;
  std::thread reader([&] {
    int64_t since = 0;
    auto read = [&] {
      auto pulled = second->pull("u1", since, kCollections);
      for (auto& record : pulled.records) seen.insert(record.json);
      since = pulled.version;
    };
    while (!done) read();
    read();
  });
  race(writers, [&](int w) {
    for (int i = 0; i < pushes_each; ++i) {
      auto push = (w % 2 ? *second : *first).begin_sync_write("u1");
      auto next = push->version() + 1;
      auto id = std::to_string(w) + "-" + std::to_string(i);
      std::vector<RecordWrite> records{{"favorites", id, 1, false, "", R"({"id":")" + id + "\"}"}};
      push->write(records, next);
      push->set_version(next);
      push->commit();
      versions[static_cast<std::size_t>(w)].push_back(next);
    }
  });
  done = true;
  reader.join();
  std::set<int64_t> distinct;
  for (auto& list : versions) distinct.insert(list.begin(), list.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(writers * pushes_each));
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(writers * pushes_each));
}

}  // namespace
}  // namespace lumaro::storage
