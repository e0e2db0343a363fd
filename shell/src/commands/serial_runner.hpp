#pragma once
// Runs jobs strictly one at a time, in the order given. A job submitted while
// another runs (a nested main loop can deliver a new bridge message in the middle
// of a clipboard store) waits for it instead of running inside it.
#include <deque>
#include <functional>

namespace lumaro {

class SerialRunner {
 public:
  void submit(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    if (running_) return;
    running_ = true;
    while (!jobs_.empty()) {
      auto next = std::move(jobs_.front());
      jobs_.pop_front();
      next();
    }
    running_ = false;
  }

 private:
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
};

}  // namespace lumaro
