#include "commands/command_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/bridge_message.hpp"
#include "fake_backends.hpp"
#include "temp_dir.hpp"

namespace lumaro::testing {
namespace {

using namespace std::chrono_literals;
constexpr auto patience = 60s;  // a busy machine may be slow; the waits end on a state

// A door a job waits at until the test opens it.
class Gate {
 public:
  void open() {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void pass() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// What the jobs did, in order, readable from the test's thread.
class Trace {
 public:
  void add(std::string step) {
    const std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
  }
  std::vector<std::string> steps() {
    const std::lock_guard lock(mutex_);
    return steps_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> steps_;
};

TEST(CommandQueue, ASlowJobHoldsUpLaterJobsButNeverTheCaller) {
  CommandQueue queue;
  Gate gate;
  Trace trace;
  std::atomic<int> running = 0, most_at_once = 0;
  const auto job = [&](std::string name, Gate* wait) {
    return [&, name, wait] {
      most_at_once = std::max(most_at_once.load(), ++running);
      trace.add(name + " begins");
      if (wait != nullptr) wait->pass();
      trace.add(name + " ends");
      --running;
    };
  };
  queue.submit(job("slow", &gate));  // returns while the job waits at the gate
  queue.submit(job("next", nullptr));
  EXPECT_FALSE(queue.wait_idle_for(200ms));
  EXPECT_EQ(trace.steps(), std::vector<std::string>{"slow begins"});

  gate.open();
  ASSERT_TRUE(queue.wait_idle_for(patience));
  EXPECT_EQ(trace.steps(), (std::vector<std::string>{"slow begins", "slow ends", "next begins", "next ends"}));
  EXPECT_EQ(most_at_once, 1);
}

TEST(CommandQueue, RunsAJobSubmittedFromInsideAnotherAfterIt) {
  CommandQueue queue;
  Trace trace;
  queue.submit([&] {
    trace.add("outer begins");
    // What a nested main loop would do: deliver the next message mid-command.
    queue.submit([&] { trace.add("inner"); });
    trace.add("outer ends");
  });
  ASSERT_TRUE(queue.wait_idle_for(patience));
  EXPECT_EQ(trace.steps(), (std::vector<std::string>{"outer begins", "outer ends", "inner"}));
}

TEST(CommandQueue, RunsEverythingSubmittedBeforeItEnds) {
  Trace trace;
  {
    CommandQueue queue;
    Gate gate;
    queue.submit([&] { gate.pass(); });
    for (int i = 0; i < 3; ++i) queue.submit([&, i] { trace.add(std::to_string(i)); });
    gate.open();
  }
  EXPECT_EQ(trace.steps(), (std::vector<std::string>{"0", "1", "2"}));
}

// A burst of writes of one conversation lands in the order sent: the file holds the last.
TEST(CommandQueue, MirrorWritesOfOneConversationLandInOrder) {
  TempDir temp;
  MemorySecretBackend secrets;
  RecordingClipboard clipboard;
  CommandContext context{.secrets = secrets, .clipboard = clipboard, .data_dir = [&] {
                           return PathOrError{.path = temp.path(), .error = {}};
                         }};
  CommandQueue queue;
  Trace answers;
  for (int i = 0; i < 40; ++i) {
    // Alternate titles, so each write also removes the file of the one before.
    const Json message = {{"nonce", "n"},
                          {"name", "write_conversation_md"},
                          {"args", {{"id", "c1"}, {"title", i % 2 ? "odd" : "even"}, {"content", std::to_string(i)}}}};
    queue.submit([&, text = message.dump()] { answers.add(bridge::handle(text, "n", context).text); });
  }
  ASSERT_TRUE(queue.wait_idle_for(patience));
  EXPECT_EQ(answers.steps(), std::vector<std::string>(40, "null"));
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path() / "conversations")) {
    files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "odd__c1.md");
  std::ifstream in(files[0]);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "39");
}

}  // namespace
}  // namespace lumaro::testing
