/*
 * One mutex guards the queue and both flags, and one condition variable serves both the worker and
 * callers waiting for idle, hence notify_all.
 */
#include "commands/command_queue.hpp"

namespace lumaro {

CommandQueue::CommandQueue() : thread_([this] { work(); }) {}

CommandQueue::~CommandQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void CommandQueue::submit(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

bool CommandQueue::idle() const {
  const std::lock_guard lock(mutex_);
  return jobs_.empty() && !running_;
}

bool CommandQueue::wait_idle_for(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return jobs_.empty() && !running_; });
}

void CommandQueue::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Stopping alone does not end the loop, so jobs still queued run first.
    if (jobs_.empty()) return;  // stopping, and nothing left to run
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    // Jobs run unlocked, so submit never waits for one and a job may itself submit another.
    lock.unlock();
    job();
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace lumaro
