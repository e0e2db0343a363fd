#include "delivery/code_sink.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "delivery/webhook.h"

namespace lumaro::delivery {
namespace {

// The console is the operator's own log on a self-hosted service, so the code
// is shown there on purpose; the address is shortened to its first digits.
class ConsoleSink final : public CodeSink {
 public:
  bool deliver(std::string_view channel, std::string_view to, std::string_view code) override {
    std::lock_guard lock(mutex_);
    std::cout << (channel == "sms" ? "code for " : "e-mail code for ") << to.substr(0, 3) << "…: " << code << std::endl;
    return true;
  }

 private:
  std::mutex mutex_;
};

class FileSink final : public CodeSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  bool deliver(std::string_view channel, std::string_view to, std::string_view code) override {
    const auto line = code_json(channel, to, code) + "\n";
    std::lock_guard lock(mutex_);
    // Opened per code and appended in one write, so a reader never sees half a line.
    std::FILE* file = std::fopen(path_.c_str(), "a");
    if (!file) return false;
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    return std::fclose(file) == 0 && written;
  }

 private:
  std::string path_;
  std::mutex mutex_;
};

class WebhookSink final : public CodeSink {
 public:
  explicit WebhookSink(WebhookTarget target) : target_(std::move(target)) {}
  bool deliver(std::string_view channel, std::string_view to, std::string_view code) override {
    return post_json(target_, code_json(channel, to, code));
  }

 private:
  WebhookTarget target_;
};

}  // namespace

std::string code_json(std::string_view channel, std::string_view to, std::string_view code) {
  return nlohmann::json{{"channel", channel}, {"to", to}, {"code", code}}.dump();
}

std::unique_ptr<CodeSink> make_code_sink(std::string_view spec) {
  if (spec == "console") return std::make_unique<ConsoleSink>();
  if (spec.starts_with("file:") && spec.size() > 5) return std::make_unique<FileSink>(std::string(spec.substr(5)));
  if (spec.starts_with("webhook:")) return std::make_unique<WebhookSink>(parse_webhook_url(spec.substr(8)));
  throw std::invalid_argument("--code-sink must be console, file:PATH or webhook:URL");
}

}  // namespace lumaro::delivery
