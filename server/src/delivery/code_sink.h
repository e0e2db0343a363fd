// Where SMS and e-mail codes go: the service's log (console, the self-hosted
// default), a file of JSON lines (tests), or a webhook (any SMS/e-mail gateway).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lumaro::delivery {

class CodeSink {
 public:
  virtual ~CodeSink() = default;
  // channel: "sms" or "email". False when the code could not be handed on.
  virtual bool deliver(std::string_view channel, std::string_view to, std::string_view code) = 0;
};

// "console", "file:PATH" or "webhook:URL"; throws std::invalid_argument otherwise.
std::unique_ptr<CodeSink> make_code_sink(std::string_view spec);

// The JSON line of one code: {"channel":"sms","to":"13800138000","code":"123456"}.
std::string code_json(std::string_view channel, std::string_view to, std::string_view code);

}  // namespace lumaro::delivery
