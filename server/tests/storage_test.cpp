// The SQLite backend through the Store interface: what the service relies on.
#include <gtest/gtest.h>

#include "storage/store.h"
#include "temp_dir.h"

namespace lumaro::storage {
namespace {

// The collections these tests write, in the order a pull hands them over.
constexpr std::string_view kCollections[] = {"favorites"};

// Gives each test a database file of its own in a temporary directory and works on it through a
// single open Store. Times are passed in as plain numbers, so expiry and throttle windows are
// tested at their exact limits without waiting. Sync writes go through a transaction object that
// takes records and a version and makes both visible on commit; pulls then show what was kept.
class SqliteStoreTest : public ::testing::Test {
 protected:
  // The order of these three members matters: each is built from the one before, and on
  // destruction the store closes its file before the directory goes.
  testing::TempDir dir;
  std::string path = (dir.path() / "nested" / "service.db").string();
  std::unique_ptr<Store> store = open_store("sqlite:" + path);

  // The phone decides who is returned: if it is already taken, the result is the existing user and
  // not one with the given id.
  User add_user(std::string id, std::string phone) {
    return store->insert_user(NewUser{id, "c-" + id, phone, std::nullopt, std::nullopt, 1});
  }
};

TEST_F(SqliteStoreTest, MigrationsRunOnceAndTheDataSurvivesAReopen) {
  add_user("u1", "13800138000");
  // Closed first, because a plain assignment would open the new store while the old one still held
  // the file.
  store.reset();
  store = open_store("sqlite:" + path);
  auto user = store->user_by_contact(Contact::phone, "13800138000");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->central_user_id, "c-u1");
}

TEST_F(SqliteStoreTest, ASecondSignUpWithTheSamePhoneGetsTheFirstUser) {
  add_user("u1", "13800138000");
  auto again = add_user("u2", "13800138000");
  EXPECT_EQ(again.id, "u1");
  EXPECT_FALSE(store->user_by_id("u2"));
}

TEST_F(SqliteStoreTest, ACodeAllowsItsTriesThenNoMore) {
  store->put_code("sms", "13800138000", "hash", 1000);
  for (int attempt = 1; attempt <= 5; ++attempt) {
    // At time 10 with a limit of 5, the calls return tries 1 to 5 and the sixth gets nothing.
    auto code = store->try_code("sms", "13800138000", 10, 5);
    ASSERT_TRUE(code) << attempt;
    EXPECT_EQ(code->tries, attempt);
  }
  EXPECT_FALSE(store->try_code("sms", "13800138000", 10, 5));
  // A new code starts counting again; an expired one counts nothing.
  store->put_code("sms", "13800138000", "hash2", 1000);
  EXPECT_TRUE(store->try_code("sms", "13800138000", 10, 5));
  // Only one try is used up, but time 1000 equals the expiry, and a code is already expired at
  // that moment.
  EXPECT_FALSE(store->try_code("sms", "13800138000", 1000, 5));
}

TEST_F(SqliteStoreTest, ThrottleCountsRestartInANewWindow) {
  EXPECT_EQ(store->hit_throttle("k", 0, 60), 1);
  EXPECT_EQ(store->hit_throttle("k", 0, 60), 2);
  // The first window ends at 60, and a hit at exactly 60 belongs to the next one, so the count
  // restarts at 1.
  EXPECT_EQ(store->hit_throttle("k", 60, 120), 1);
  EXPECT_EQ(store->hit_throttle("other", 60, 120), 1);
}

TEST_F(SqliteStoreTest, TokensAreRevokedOneByOneOrAllOfAUser) {
  add_user("u1", "13800138000");
  store->insert_token("t1", "u1", 0, 100);
  store->insert_token("t2", "u1", 0, 100);
  store->revoke_token("t1");
  EXPECT_TRUE(store->token("t1")->revoked);
  EXPECT_FALSE(store->token("t2")->revoked);
  store->revoke_user_tokens("u1");
  EXPECT_TRUE(store->token("t2")->revoked);
  // A token expiring at 100 is already removed by a purge at 100.
  store->purge_expired(100);
  EXPECT_FALSE(store->token("t2"));
}

TEST_F(SqliteStoreTest, APullSeesOnlyCommittedRecordsAboveItsVersion) {
  add_user("u1", "13800138000");
  add_user("u2", "13900139000");
  {
    auto tx = store->begin_sync_write("u1");
    std::vector<RecordWrite> records{{"favorites", "f1", 5, false, "", R"({"id":"f1"})"}};
    tx->write(records, 1);
    tx->set_version(1);
    tx->commit();
  }
  {
    auto tx = store->begin_sync_write("u1");
    std::vector<RecordWrite> records{{"favorites", "f2", 5, false, "", R"({"id":"f2"})"}};
    tx->write(records, 2);
    tx->set_version(2);
    // not committed: rolled back
  }
  auto pulled = store->pull("u1", 0, kCollections);
  // The abandoned transaction had also set version 2, so its version is rolled back together with
  // its record.
  EXPECT_EQ(pulled.version, 1);
  ASSERT_EQ(pulled.records.size(), 1u);
  EXPECT_EQ(pulled.records[0].json, R"({"id":"f1"})");
  // The given version is exclusive: the record written at version 1 is not handed out again.
  EXPECT_TRUE(store->pull("u1", 1, kCollections).records.empty());
  EXPECT_TRUE(store->pull("u2", 0, kCollections).records.empty());
}

}  // namespace
}  // namespace lumaro::storage
