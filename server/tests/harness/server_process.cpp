/*
 * Runs the server binary as a child process and gives tests its port, database and sent codes. The
 * constructor makes a temporary directory, forks, and reads the child's stdout until the line with
 * the chosen port appears. Codes come back through a file that the child appends to and the
 * lookups read again from the start. The destructor asks the child to stop, waits for it and then
 * removes the directory.
 */
#include "harness/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <stdexcept>
#include <thread>

namespace lumaro::testing {
namespace {

std::filesystem::path fresh_dir() {
  std::random_device random;
  auto dir = std::filesystem::temp_directory_path() / ("lumaro-server-it-" + std::to_string(random()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Loose limits: most tests sign in many times from 127.0.0.1.
const std::vector<std::string> kLooseThrottles = {
    "--max-codes-per-address-per-minute=0", "--max-codes-per-address-per-day=0",   "--max-codes-per-client-per-hour=0",
    "--max-logins-per-client-per-hour=0",   "--max-logins-per-address-per-hour=0", "--max-profile-updates-per-hour=0"};

}  // namespace

std::string test_database(const std::filesystem::path& dir) {
  // A variable that is set but empty counts as unset.
  if (const char* url = std::getenv("LUMARO_TEST_DATABASE"); url && *url) return url;
  return "sqlite:" + (dir / "service.db").string();
}

// The initialisers run in the header's declaration order: dir_ must exist before the code file and
// the default database path are built from it.
ServerProcess::ServerProcess(std::vector<std::string> extra, std::optional<std::string> database)
    : dir_(fresh_dir()), code_file_(dir_ / "codes.jsonl"), database_(database.value_or(test_database(dir_))) {
  std::vector<std::string> args = {LUMARO_SERVER_BINARY,
                                   "--listen",
                                   "127.0.0.1:0",
                                   "--database",
                                   database_,
                                   "--code-sink",
                                   "file:" + code_file_.string(),
                                   "--threads",
                                   "2"};
  // Flags given later win, so a test's own throttle replaces the loose one.
  args.insert(args.end(), kLooseThrottles.begin(), kLooseThrottles.end());
  // Last on the command line, so these override the flags set above.
  args.insert(args.end(), extra.begin(), extra.end());

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached when execv fails. _exit skips the exit handlers and stream buffers copied from the
    // parent, and 127 is the shell's status for a command that cannot be run.
    _exit(127);
  }
  // The parent must drop its write end, or read() would never report end of file after the child
  // exits.
  close(out[1]);

  // The first line is "listening on http://127.0.0.1:PORT"; the service may
  // take a while on a busy machine (migrations), so wait generously.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{out[0], POLLIN, 0};
    // Waits at most a second at a time, so the deadline is checked again even when nothing is
    // printed.
    if (poll(&fd, 1, 1000) <= 0) continue;
    char chunk[256];
    const auto n = read(out[0], chunk, sizeof chunk);
    // End of file here means the child closed its output before a full line came, so waiting
    // longer is pointless.
    if (n <= 0) break;
    line.append(chunk, static_cast<size_t>(n));
  }
  // Keep draining stdout in the background so console output never blocks the service.
  std::thread([fd = out[0]] {
    // The thread captures the descriptor and not the object, so it may outlive this ServerProcess.
    // It ends when the pipe's write end closes.
    char chunk[4096];
    while (read(fd, chunk, sizeof chunk) > 0) {
    }
    close(fd);
  }).detach();
  std::smatch match;
  // The newline is part of the match, so a port cut off between two reads, 40 out of 40123, is not
  // taken for the real one.
  static const std::regex listening(R"(^listening on https?://127\.0\.0\.1:(\d+)\n)");
  if (!std::regex_search(line, match, listening)) {
    // A constructor that throws gets no destructor call, so the child is stopped and reaped here.
    kill_hard();
    throw std::runtime_error("lumaro-server did not start: '" + line + "'");
  }
  port_ = static_cast<unsigned short>(std::stoi(match[1]));
}

ServerProcess::~ServerProcess() {
  // After kill_hard() pid_ is -1, and kill() with -1 would signal every process this user may
  // signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the exit, so the service is no longer using the directory when it is removed.
    waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// SIGKILL cannot be caught, so the service gets no chance to flush or shut down. The directory
// stays until the destructor runs, so a test can start a second server on the same database.
// Calling it twice is harmless.
void ServerProcess::kill_hard() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

namespace {

// A file that does not exist yet gives an empty list. A line that is still being written does not
// parse as an object and is skipped until a later read finds it whole.
std::vector<std::string> codes_for(const std::filesystem::path& file, const std::string& to) {
  std::vector<std::string> codes;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json.value("to", "") == to) codes.push_back(json.value("code", ""));
  }
  return codes;
}

}  // namespace

std::size_t ServerProcess::codes_sent_to(const std::string& to) const { return codes_for(code_file_, to).size(); }

// Polls every 50 ms for up to a minute. With codes_before at 2 it returns once a third code is in
// the file, and always the last one, so an older code is not mistaken for the new one.
std::string ServerProcess::wait_for_code(const std::string& to, std::size_t codes_before) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto codes = codes_for(code_file_, to);
    if (codes.size() > codes_before) return codes.back();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("no code arrived for " + to);
}

}  // namespace lumaro::testing
