/*
 * Builds the application context on a temporary thread and hands it to the caller, or ends the
 * process. The caller's Job carries the result across: build fills it in, and the caller reads it
 * only after joining the thread.
 */
#include "app/startup.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "web/csp.hpp"

namespace lumaro {
namespace {

constexpr std::size_t context_stack_bytes = 8 * 1024 * 1024;

#ifdef LUMARO_DEV_SERVER
constexpr csp::Mode policy_mode = csp::Mode::development;
#else
constexpr csp::Mode policy_mode = csp::Mode::release;
#endif

struct Job {
  std::unique_ptr<AppContext> context;
  bool failed = false;
};

void* build(void* raw) {
  auto* job = static_cast<Job*>(raw);
  try {
    auto context = std::make_unique<AppContext>(AppContext{
        .content_security_policy = csp::policy(policy_mode, LUMARO_ACCOUNT_SERVICE_ORIGIN),
        .assets = AssetTable(embedded_files()),
    });
#ifndef LUMARO_DEV_SERVER
    // Release builds serve the page from the embedded table, so a missing start page stops
    // start-up here.
    if (!context->assets.find("/index.html")) throw std::runtime_error("index.html is not embedded");
#endif
    job->context = std::move(context);
  } catch (...) {
    // An exception leaving a thread's start routine would terminate the process without the fatal
    // message, so it becomes a flag.
    job->failed = true;
  }
  return nullptr;
}

[[noreturn]] void fatal(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  // Skips destructors and exit handlers.
  std::_Exit(fatal_exit_status);
}

}  // namespace

std::unique_ptr<AppContext> build_app_context() {
  Job job;
  pthread_attr_t attributes;
  pthread_t thread;
  if (pthread_attr_init(&attributes) != 0) fatal("failed to create a thread with an 8 MiB stack");
  const bool created = pthread_attr_setstacksize(&attributes, context_stack_bytes) == 0 &&
                       pthread_create(&thread, &attributes, build, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!created) fatal("failed to create a thread with an 8 MiB stack");
  pthread_join(thread, nullptr);
  if (job.failed || !job.context) fatal("the generated application context panicked during creation");
  // The explicit move is needed because a member of a local is not moved implicitly on return.
  return std::move(job.context);
}

}  // namespace lumaro
