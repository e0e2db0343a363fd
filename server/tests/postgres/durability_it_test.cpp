// A crash of the service (kill -9) in the middle of a burst of pushes loses
// no push that was answered with success: on SQLite always, and on
// PostgreSQL when LUMARO_TEST_DATABASE names one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "harness/http_client.h"
#include "harness/server_process.h"
#include "harness/sign_in.h"

namespace lumaro::testing {
namespace {

using nlohmann::json;

// Runs one crash scenario per database kind, the kind's name being the test parameter that SetUp
// turns into a database address. Four writer threads push records over HTTP and note an id only
// after a successful answer; the service is then killed under them and a second process starts on
// the same database. A pull from version 0, with the token issued before the crash, gives the
// stored ids, and each noted id must be among them. The check goes one way: a record that was
// stored but whose answer got lost is no failure.
class Durability : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("lumaro-durability-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    if (GetParam() == "sqlite") {
      database = "sqlite:" + (dir / "service.db").string();
    } else {
      const char* url = std::getenv("LUMARO_TEST_DATABASE");
      // The skip returns from SetUp and keeps the test body from running, but TearDown still runs
      // and removes the directory made above.
      if (!url || !std::string_view(url).starts_with("postgres")) GTEST_SKIP() << "no PostgreSQL database given";
      database = url;
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  std::string database;
};

TEST_P(Durability, EveryAcknowledgedPushSurvivesKillDashNine) {
  auto service = std::make_unique<ServerProcess>(std::vector<std::string>{}, database);
  const auto alice = sign_in_with_sms(*service, fresh_phone());
  // Copied before the threads start, so the writers never touch the service object while the main
  // thread kills it.
  const auto port = service->port();
  std::mutex mutex;
  std::vector<std::string> acknowledged;
  std::atomic<bool> crashed = false;

  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      HttpClient client(port);
      for (int i = 0; !crashed; ++i) {
        const auto id = "w" + std::to_string(w) + "-" + std::to_string(i);
        const json record = {{"id", id}, {"title", "收藏"}, {"content", std::string(2000, 'x')}, {"updatedAt", 5}};
        try {
          const auto reply =
              client.post("/account/sync/push", {{"data", {{"favorites", {record}}}}, {"baseVer", 0}}, alice.token);
          if (reply.status != 200 || reply.json.value("success", false) != true) return;
        } catch (const std::exception&) {
          return;  // the connection died with the service: this push was never acknowledged
        }
        // Reached only after a successful answer, so an id in the list is a promise the service
        // made before it died.
        std::lock_guard lock(mutex);
        acknowledged.push_back(id);
      }
    });
  }
  // Crash once the burst is well under way.
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (acknowledged.size() >= 30) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Set before the kill, so a writer whose push still got its answer leaves the loop instead of
  // starting another.
  crashed = true;
  service->kill_hard();
  // Once the writers are joined, the list can be read below without the mutex.
  for (auto& writer : writers) writer.join();

  ServerProcess restarted({}, database);
  const auto pulled = HttpClient(restarted.port()).get("/account/sync/pull?since=0", alice.token);
  ASSERT_EQ(pulled.status, 200u) << pulled.body;
  std::set<std::string> stored;
  for (const auto& record : pulled.data().at("data").value("favorites", json::array())) stored.insert(record.at("id"));
  std::vector<std::string> lost;
  for (const auto& id : acknowledged) {
    if (!stored.contains(id)) lost.push_back(id);
  }
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(lost.empty()) << lost.size() << " acknowledged pushes lost, the first " << lost.front();
}

INSTANTIATE_TEST_SUITE_P(OnEachDatabase, Durability, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param_info) { return param_info.param; });

}  // namespace
}  // namespace lumaro::testing
