/*
 * Lets tests inspect what reaches the secret store and the clipboard, and make either one fail on
 * demand. State sits in public members that a test can read or change between calls, and the
 * failure flags are tested before any state is touched, so a failed call leaves the recorded data
 * as it was.
 */
#pragma once
// In-memory stand-ins for the platform backends.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/clipboard.hpp"
#include "commands/secret_backend.hpp"

namespace lumaro::testing {

class MemorySecretBackend final : public SecretBackend {
 public:
  std::map<std::pair<std::string, std::string>, std::string> items;
  bool unavailable = false;  // a locked or unreachable store

  SecretLookup read(std::string_view service, std::string_view account) override {
    // Tested before the lookup so that an unreachable store answers failed, never absent; callers
    // have to tell the two apart.
    if (unavailable) return {.status = SecretLookup::Status::failed, .secret = {}};
    const auto it = items.find({std::string(service), std::string(account)});
    if (it == items.end()) return {.status = SecretLookup::Status::absent, .secret = {}};
    return {.status = SecretLookup::Status::found, .secret = it->second};
  }
  bool store(std::string_view service, std::string_view account, std::string_view secret) override {
    if (unavailable) return false;
    items[{std::string(service), std::string(account)}] = std::string(secret);
    return true;
  }
  bool remove(std::string_view service, std::string_view account) override {
    if (unavailable) return false;
    // Erasing a missing key does nothing and still reports success, which makes removal
    // repeatable.
    items.erase({std::string(service), std::string(account)});
    return true;
  }
};

class RecordingClipboard final : public Clipboard {
 public:
  std::vector<std::string> texts;
  bool fail = false;
  bool write_text(std::string_view text) override {
    if (fail) return false;
    texts.emplace_back(text);
    return true;
  }
};

}  // namespace lumaro::testing
