// Starts the real lumaro-server on a free loopback port and stops it at the
// end. The database comes from LUMARO_TEST_DATABASE (so the same tests run on
// PostgreSQL); unset, each server gets a fresh SQLite file. Codes go to a file
// sink that the tests read.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumaro::testing {

class ServerProcess {
 public:
  // `extra` flags are appended; throttles are loose unless a test passes its own.
  explicit ServerProcess(std::vector<std::string> extra = {}, std::optional<std::string> database = std::nullopt);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  unsigned short port() const { return port_; }
  const std::string& database() const { return database_; }
  const std::filesystem::path& code_file() const { return code_file_; }
  // The latest code sent to `to`, waiting for it to arrive (newer than `after` codes seen).
  std::string wait_for_code(const std::string& to, std::size_t codes_before = 0) const;
  std::size_t codes_sent_to(const std::string& to) const;
  // Ends the process at once, as a crash would.
  void kill_hard();

 private:
  std::filesystem::path dir_;
  std::filesystem::path code_file_;
  std::string database_;
  pid_t pid_ = -1;
  unsigned short port_ = 0;
};

// The database the tests use: LUMARO_TEST_DATABASE, else a SQLite file in `dir`.
std::string test_database(const std::filesystem::path& dir);

}  // namespace lumaro::testing
