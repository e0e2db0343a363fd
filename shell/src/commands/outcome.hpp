#pragma once
// What a native command answers: a JSON value, or an error text for the page.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace lumaro {

using Json = nlohmann::json;

class Outcome {
 public:
  static Outcome value(Json result = nullptr) { return Outcome(std::move(result), std::nullopt); }
  static Outcome failure(std::string text) { return Outcome(nullptr, std::move(text)); }

  [[nodiscard]] bool ok() const { return !error_; }
  [[nodiscard]] const Json& result() const { return result_; }
  [[nodiscard]] const std::string& error() const { return *error_; }

 private:
  Outcome(Json result, std::optional<std::string> error) : result_(std::move(result)), error_(std::move(error)) {}
  Json result_;
  std::optional<std::string> error_;
};

}  // namespace lumaro
