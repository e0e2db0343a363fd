// Pull, push and conversation deletion against the real service process.
#include <gtest/gtest.h>

#include "harness/http_client.h"
#include "harness/server_process.h"
#include "harness/sign_in.h"

namespace lumaro::testing {
namespace {

using nlohmann::json;

// Each test builds this fixture anew, so it gets its own service process and its own signed-in
// user. The client and the session are both initialised from the server, which must therefore stay
// declared before them. Tests send collections through push together with the version the device
// claims to know, then read back through pull what changed after a given version. What they check
// comes from the service's own replies: the version, applied and stale fields, the pulled records
// and the HTTP status.
class SyncService : public ::testing::Test {
 protected:
  ServerProcess server;
  HttpClient client{server.port()};
  Session alice = sign_in_with_sms(server, fresh_phone());

  // Returns the whole reply, so a test can check the status as well as the data. A base equal to
  // the user's current version is up to date, a lower one is stale.
  Reply push(const json& data, int64_t base, const Session& who) {
    return client.post("/account/sync/push", {{"data", data}, {"baseVer", base}}, who.token);
  }
  json pull(int64_t since, const Session& who) {
    const auto reply = client.get("/account/sync/pull?since=" + std::to_string(since), who.token);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(reply.status, 200u) << reply.body;
    return reply.data();
  }
  // The ids of a pulled collection, deletion markers marked with a "-".
  static std::vector<std::string> ids(const json& pulled, const std::string& collection) {
    std::vector<std::string> result;
    // A collection missing from the reply counts as empty, so tests need not tell the two apart.
    for (const auto& element : pulled.at("data").value(collection, json::array())) {
      result.push_back((element.value("deleted", false) ? "-" : "") + element.at("id").get<std::string>());
    }
    // Sorting frees the tests from the order the service replies in. "-" sorts before letters, so
    // markers come first: "-m1", "-m3", "m2".
    std::sort(result.begin(), result.end());
    return result;
  }
};

TEST_F(SyncService, APushComesBackAsSentAndOnlyOnce) {
  // Fields the service does not know travel unchanged, in the text they were sent in.
  const std::string body =
      R"({"data":{"favorites":[{"id":"f1","title":"问候","content":"你好","order":1000,"updatedAt":10,"extra":{"a":[1,2]}}],)"
      R"("settings":[{"id":"settings","theme":"dark","updatedAt":5}]},"baseVer":0})";
  // Sent as raw text because building it through json would sort the keys before the service saw
  // them.
  const auto pushed = client.post_text("/account/sync/push", body, alice.token);
  ASSERT_EQ(pushed.status, 200u) << pushed.body;
  // Two records in two collections count as two applied but raise the version by one. Base 0
  // equals a new user's version, so the push is not stale.
  EXPECT_EQ(pushed.data(), (json{{"version", 1}, {"applied", 2}, {"stale", false}}));

  const auto raw = client.get("/account/sync/pull?since=0", alice.token);
  // The raw body is searched because comparing parsed JSON would not notice reordered keys.
  EXPECT_NE(
      raw.body.find(R"({"id":"f1","title":"问候","content":"你好","order":1000,"updatedAt":10,"extra":{"a":[1,2]}})"),
      std::string::npos)
      << raw.body;
  const auto pulled = raw.data();
  EXPECT_EQ(pulled.at("version"), 1);
  EXPECT_EQ(pulled.at("data").at("settings").at(0).at("theme"), "dark");
  // The since bound is exclusive: records stored at version 1 are not sent to a device that
  // already has version 1.
  EXPECT_TRUE(pull(1, alice).at("data").at("favorites").empty());

  // The same corpus again changes nothing and raises no version (its baseVer 0 is behind).
  const auto again = client.post_text("/account/sync/push", body, alice.token);
  EXPECT_EQ(again.data(), (json{{"version", 1}, {"applied", 0}, {"stale", true}}));
}

TEST_F(SyncService, NoUserReadsOrWritesAnothersRecords) {
  const auto bob = sign_in_with_sms(server, fresh_phone());
  // In these initialisers a list whose elements are all pairs starting with a string becomes an
  // object. The extra pair of braces around it makes the array of records.
  ASSERT_EQ(push({{"favorites", {{{"id", "secret"}, {"updatedAt", 1}}}}}, 0, alice).status, 200u);
  EXPECT_TRUE(ids(pull(0, bob), "favorites").empty());
  // Versions are counted per user: Alice's push took hers to 1 while Bob's stays at 0.
  EXPECT_EQ(pull(0, bob).at("version"), 0);
  // Bob's record of the same id is his own.
  ASSERT_EQ(push({{"favorites", {{{"id", "secret"}, {"updatedAt", 9}, {"title", "bob"}}}}}, 0, bob).status, 200u);
  // Bob's updatedAt of 9 beats Alice's 1, so a record shared between them would now show his title
  // here.
  EXPECT_FALSE(pull(0, alice).at("data").at("favorites").at(0).contains("title"));
  EXPECT_EQ(client.get("/account/sync/pull?since=0").status, 401u);
}

TEST_F(SyncService, APushBehindTheUsersVersionIsStaleButApplied) {
  ASSERT_EQ(push({{"favorites", {{{"id", "a"}, {"updatedAt", 1}}}}}, 0, alice).data().at("version"), 1);
  const auto behind = push({{"favorites", {{{"id", "b"}, {"updatedAt", 1}}}}}, 0, alice);
  // Base 0 is behind version 1, which sets stale, yet the record is stored and the version goes to
  // 2.
  EXPECT_EQ(behind.data(), (json{{"version", 2}, {"applied", 1}, {"stale", true}}));
  const auto current = push({{"favorites", {{{"id", "c"}, {"updatedAt", 1}}}}}, 2, alice);
  EXPECT_EQ(current.data().at("stale"), false);
  // Record a was stored at version 1 and is left out, b at version 2 and c at version 3 are
  // returned.
  EXPECT_EQ(ids(pull(1, alice), "favorites"), (std::vector<std::string>{"b", "c"}));
}

TEST_F(SyncService, TheNewerUpdateWinsAndDeletedConversationsNeverReturn) {
  ASSERT_EQ(push({{"conversations", {{{"id", "c1"}, {"updatedAt", 10}}}},
                  {"favorites", {{{"id", "f1"}, {"updatedAt", 10}, {"title", "old"}}}}},
                 0, alice)
                .status,
            200u);
  // An older edit loses; a deletion marker wins.
  push({{"favorites", {{{"id", "f1"}, {"updatedAt", 5}, {"title", "older"}}}},
        {"conversations", {{{"id", "c1"}, {"updatedAt", 11}, {"deleted", true}}}}},
       1, alice);
  // A newer live copy of the deleted conversation does not bring it back; a favourite comes back.
  push({{"conversations", {{{"id", "c1"}, {"updatedAt", 99}}}},
        {"favorites", {{{"id", "f1"}, {"updatedAt", 12}, {"deleted", true}}}}},
       2, alice);
  push({{"favorites", {{{"id", "f1"}, {"updatedAt", 13}, {"title", "back"}}}}}, 3, alice);
  // By now f1 has gone from 10, past the losing edit at 5, to deleted at 12 and live again at 13.
  // c1 was deleted at 11 and stays so despite the live copy at 99.
  const auto pulled = pull(0, alice);
  EXPECT_EQ(ids(pulled, "conversations"), (std::vector<std::string>{"-c1"}));
  EXPECT_EQ(ids(pulled, "favorites"), (std::vector<std::string>{"f1"}));
  EXPECT_EQ(pulled.at("data").at("favorites").at(0).at("title"), "back");
}

TEST_F(SyncService, DeletingAConversationTakesItsMessagesAndParkedItems) {
  // p1 has updatedAt 50 against 1 for its conversation, so the cascade is also tried on an item
  // newer than the conversation it belongs to.
  push({{"conversations", {{{"id", "c1"}, {"updatedAt", 1}}, {{"id", "c2"}, {"updatedAt", 1}}}},
        {"messages",
         {{{"id", "m1"}, {"conversationId", "c1"}, {"updatedAt", 1}},
          {{"id", "m2"}, {"conversationId", "c2"}, {"updatedAt", 1}}}},
        {"parked", {{{"id", "p1"}, {"conversationId", "c1"}, {"updatedAt", 50}}}}},
       0, alice);
  const auto deleted = client.post("/account/sync/delete-conversations", {{"ids", {"c1"}}}, alice.token);
  ASSERT_EQ(deleted.status, 200u) << deleted.body;
  // Pulling from version 1 shows just what the deletion changed. c2 and m2 are absent, so the
  // cascade left the other conversation alone.
  auto pulled = pull(1, alice);
  EXPECT_EQ(ids(pulled, "conversations"), (std::vector<std::string>{"-c1"}));
  EXPECT_EQ(ids(pulled, "messages"), (std::vector<std::string>{"-m1"}));
  EXPECT_EQ(ids(pulled, "parked"), (std::vector<std::string>{"-p1"}));

  // A device that had not heard of the deletion pushes a new message into it: it stays deleted.
  push({{"messages", {{{"id", "m3"}, {"conversationId", "c1"}, {"updatedAt", 1}}}}}, 1, alice);
  pulled = pull(0, alice);
  // The late m3 is kept as a deletion marker and not dropped, so a pull reports it as deleted. m2
  // belongs to c2 and is still live.
  EXPECT_EQ(ids(pulled, "messages"), (std::vector<std::string>{"-m1", "-m3", "m2"}));
  // A deletion marker pushed for a conversation cascades the same way.
  push({{"conversations", {{{"id", "c2"}, {"updatedAt", 2}, {"deleted", true}}}}}, 0, alice);
  EXPECT_EQ(ids(pull(0, alice), "messages"), (std::vector<std::string>{"-m1", "-m2", "-m3"}));
}

TEST_F(SyncService, DeletionsGoInChunksOfAtMostAThousand) {
  json chunk = json::array(), too_many = json::array();
  for (int i = 0; i < 1000; ++i) chunk.push_back("c" + std::to_string(i));
  // The accepted list holds exactly 1000 ids, c0 to c999, and the refused one adds a single id to
  // test the boundary.
  too_many = chunk;
  too_many.push_back("c1000");
  const auto refused = client.post("/account/sync/delete-conversations", {{"ids", too_many}}, alice.token);
  EXPECT_EQ(refused.status, 400u);
  EXPECT_EQ(refused.error(), "一次最多删除 1000 个对话");
  const auto accepted = client.post("/account/sync/delete-conversations", {{"ids", chunk}}, alice.token);
  ASSERT_EQ(accepted.status, 200u) << accepted.body;
  // None of these conversations was ever pushed, yet each id gets a marker. The count also shows
  // that c1000 from the refused request left nothing behind.
  EXPECT_EQ(ids(pull(0, alice), "conversations").size(), 1000u);
}

TEST_F(SyncService, MalformedRequestsGetAnEnvelope) {
  struct Case {
    std::string target;
    std::string body;
  };
  const Case cases[] = {
      {"/account/sync/push", "{not json"},
      {"/account/sync/push", R"({"baseVer":0})"},
      {"/account/sync/delete-conversations", R"({"ids":"c1"})"},
      {"/account/sync/delete-conversations", R"({"ids":[1]})"},
      {"/account/auth/sms/send", "[]"},
  };
  for (const auto& c : cases) {
    const auto reply = client.post_text(c.target, c.body, alice.token);
    EXPECT_EQ(reply.status, 400u) << c.target << ' ' << c.body;
    // The default of true makes a reply without a success field fail the check.
    EXPECT_EQ(reply.json.value("success", true), false) << reply.body;
    EXPECT_FALSE(reply.error().empty());
  }
  EXPECT_EQ(client.get("/account/sync/pull?since=abc", alice.token).status, 400u);
  // Elements without a text id are skipped, the rest applied.
  const auto partly = push({{"favorites", {{{"id", 1}}, "x", {{"id", "ok"}, {"updatedAt", 1}}}}}, 0, alice);
  // The record with a numeric id and the bare string are passed over, which leaves one applied
  // record.
  EXPECT_EQ(partly.data().at("applied"), 1);
}

}  // namespace
}  // namespace lumaro::testing
