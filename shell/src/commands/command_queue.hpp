#pragma once
// Runs jobs strictly one at a time, in the order given, on a thread of its own: a
// secret store that does not answer or a large mirror file never holds up the
// window, and a job submitted while another runs (a nested main loop can deliver a
// bridge message in the middle of a clipboard store) waits for it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lumaro {

class CommandQueue {
 public:
  CommandQueue();
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;
  /// Runs every job already submitted, then ends the thread.
  ~CommandQueue();

  void submit(std::function<void()> job);
  /// True when no job waits or runs.
  [[nodiscard]] bool idle() const;
  /// Waits until idle or until `limit` passes; true when idle.
  bool wait_idle_for(std::chrono::milliseconds limit) const;

 private:
  void work();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest exists
};

}  // namespace lumaro
