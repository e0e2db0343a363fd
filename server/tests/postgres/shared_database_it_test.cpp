// Two lumaro-server instances on one PostgreSQL database, as behind a load
// balancer: what one accepts the other serves, racing pushes through both
// never share a version, and a device pulling by version misses nothing.
// Runs when LUMARO_TEST_DATABASE names a PostgreSQL database.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "harness/http_client.h"
#include "harness/server_process.h"
#include "harness/sign_in.h"

namespace lumaro::testing {
namespace {

using nlohmann::json;

class SharedDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* database = std::getenv("LUMARO_TEST_DATABASE");
    if (!database || !std::string_view(database).starts_with("postgres")) {
      GTEST_SKIP() << "LUMARO_TEST_DATABASE names no PostgreSQL database";
    }
    // Both start at once: one migrates the schema while the other waits.
    std::thread other([&] { second = std::make_unique<ServerProcess>(); });
    first = std::make_unique<ServerProcess>();
    other.join();
  }

  static json push(const ServerProcess& server, const Session& who, const json& data, int64_t base = 0) {
    const auto reply =
        HttpClient(server.port()).post("/account/sync/push", {{"data", data}, {"baseVer", base}}, who.token);
    EXPECT_EQ(reply.status, 200u) << reply.body;
    return reply.data();
  }
  static json pull(const ServerProcess& server, const Session& who, int64_t since) {
    const auto reply = HttpClient(server.port()).get("/account/sync/pull?since=" + std::to_string(since), who.token);
    EXPECT_EQ(reply.status, 200u) << reply.body;
    return reply.data();
  }

  std::unique_ptr<ServerProcess> first, second;
};

TEST_F(SharedDatabase, WhatOneInstanceAcceptsTheOtherServesTokenIncluded) {
  const auto alice = sign_in_with_sms(*first, fresh_phone());
  const json message = {{"id", "m1"}, {"conversationId", "c1"}, {"content", "你好 \"引号\""}, {"updatedAt", 10}};
  const auto pushed =
      push(*first, alice,
           {{"conversations", {{{"id", "c1"}, {"title", "对话"}, {"updatedAt", 10}}}}, {"messages", {message}}});
  EXPECT_EQ(pushed.at("applied"), 2);
  const auto pulled = pull(*second, alice, 0);
  EXPECT_EQ(pulled.at("version"), pushed.at("version"));
  EXPECT_EQ(pulled.at("data").at("messages"), json::array({message}));
  // A base behind the version the first instance handed out is stale on the second too.
  const auto again = push(*second, alice, {{"favorites", {{{"id", "f1"}, {"updatedAt", 1}}}}}, 0);
  EXPECT_EQ(again.at("stale"), true);
  EXPECT_EQ(again.at("version"), pushed.at("version").get<int64_t>() + 1);
}

TEST_F(SharedDatabase, RacingPushesGetVersionsOfTheirOwnAndAPullByVersionMissesNone) {
  const auto alice = sign_in_with_sms(*second, fresh_phone());
  constexpr int writers = 6, pushes_each = 10;
  std::vector<std::vector<int64_t>> versions(writers);
  std::atomic<bool> writing = true;
  std::set<std::string> seen;

  // A device that keeps pulling by version, through either instance, as a client does.
  int64_t since = 0;
  auto read_changes = [&](const ServerProcess& server) {
    const auto pulled = pull(server, alice, since);
    for (const auto& record : pulled.at("data").value("favorites", json::array())) seen.insert(record.at("id"));
    since = pulled.at("version").get<int64_t>();
  };
  std::thread reader([&] {
    for (int round = 0; writing; ++round) read_changes(round % 2 ? *first : *second);
  });
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([&, w] {
      for (int i = 0; i < pushes_each; ++i) {
        const auto id = "w" + std::to_string(w) + "-" + std::to_string(i);
        const auto answer =
            push((w + i) % 2 ? *first : *second, alice, {{"favorites", {{{"id", id}, {"updatedAt", 5}}}}});
        versions[static_cast<size_t>(w)].push_back(answer.at("version").get<int64_t>());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  writing = false;
  reader.join();
  read_changes(*first);  // whatever the reader had not been given yet

  std::set<int64_t> distinct;
  for (const auto& list : versions) distinct.insert(list.begin(), list.end());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(writers * pushes_each));
  EXPECT_EQ(*distinct.rbegin(), writers * pushes_each);
  EXPECT_EQ(seen.size(), static_cast<size_t>(writers * pushes_each));
}

}  // namespace
}  // namespace lumaro::testing
