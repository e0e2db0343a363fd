/*
 * Holds the table of commands the page may call and runs them by name. dispatch finds the entry,
 * checks the JSON arguments against its declared parameters, copies them into strings and calls
 * the entry's function with the context. The functions can therefore rely on their declared
 * arguments being present as strings, and only apply rules of their own. A new command needs just
 * a table entry, since command_names is derived from the same table.
 */
#include "commands/command_table.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/account_store.hpp"
#include "commands/md_mirror.hpp"

namespace lumaro {
namespace {

struct Parameter {
  std::string_view name;
  bool optional = false;
};

// The checked arguments of one call. The keys are views of the names in the static table, so they
// outlive the object. Asking for a name the command does not declare throws from at().
class Arguments {
 public:
  explicit Arguments(std::map<std::string_view, std::string> values) : values_(std::move(values)) {}
  [[nodiscard]] const std::string& operator[](std::string_view name) const { return values_.at(name); }

 private:
  std::map<std::string_view, std::string> values_;
};

struct Command {
  std::string_view name;
  std::vector<Parameter> parameters;
  std::function<Outcome(const Arguments&, CommandContext&)> run;
};

const std::vector<Command>& commands() {
  namespace vault = account_store;
  // Built on the first call and kept for the life of the process, which the views and iterators
  // taken from it depend on.
  static const std::vector<Command> table = {
      {"account_token_read", {}, [](const Arguments&, CommandContext& c) { return vault::read_token(c.secrets); }},
      {"account_token_write",
       {{"token"}},
       [](const Arguments& a, CommandContext& c) { return vault::write_token(c.secrets, a["token"]); }},
      {"account_token_delete", {}, [](const Arguments&, CommandContext& c) { return vault::delete_token(c.secrets); }},
      {"ai_api_key_read",
       {{"database"}},
       [](const Arguments& a, CommandContext& c) { return vault::read_ai_key(c.secrets, a["database"]); }},
      {"ai_api_key_write",
       {{"database"}, {"apiKey"}},
       [](const Arguments& a, CommandContext& c) {
         return vault::write_ai_key(c.secrets, a["database"], a["apiKey"]);
       }},
      {"write_conversation_md",
       {{"id"}, {"title"}, {"content"}},
       [](const Arguments& a, CommandContext& c) {
         return md_mirror::write_conversation(c.data_dir, a["id"], a["title"], a["content"]);
       }},
      {"delete_conversation_md",
       {{"id"}},
       [](const Arguments& a, CommandContext& c) { return md_mirror::delete_conversation(c.data_dir, a["id"]); }},
      {"conversation_mirror_dir",
       {},
       [](const Arguments&, CommandContext& c) { return md_mirror::mirror_directory(c.data_dir); }},
      // `label` names a window; there is one window, so it is accepted and unused.
      {clipboard_write_text_command,
       {{"text"}, {"label", true}},
       [](const Arguments& a, CommandContext& c) {
         // The system clipboard would keep only the text before a NUL.
         if (a["text"].find('\0') != std::string::npos) return Outcome::failure("clipboard_text_contains_nul");
         // The backend's plain false becomes an error text for the page.
         if (!c.clipboard.write_text(a["text"])) return Outcome::failure("clipboard unavailable");
         return Outcome::value();
       }},
  };
  return table;
}

// Calling account_token_write with {} gives "command account_token_write: missing required
// argument token".
std::string refusal(std::string_view command, std::string_view detail) {
  return "command " + std::string(command) + ": " + std::string(detail);
}

}  // namespace

Outcome dispatch(std::string_view name, const Json& args, CommandContext& context) {
  const auto& table = commands();
  const auto command = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == name; });
  if (command == table.end()) return Outcome::failure("unknown command: " + std::string(name));
  if (!args.is_object()) return Outcome::failure(refusal(name, "arguments must be an object"));

  std::map<std::string_view, std::string> values;
  // The loop runs over the declared parameters and not over what was sent, so extra arguments are
  // ignored.
  for (const Parameter& parameter : command->parameters) {
    const auto found = args.find(parameter.name);
    // An explicit null counts as missing: refused for a required parameter, accepted for an
    // optional one.
    const bool missing = found == args.end() || found->is_null();
    if (missing && parameter.optional) {
      // An omitted optional argument is stored as an empty string, so reading it does not throw.
      // The function cannot tell it from an empty string that was sent.
      values.emplace(parameter.name, std::string());
      continue;
    }
    if (missing) return Outcome::failure(refusal(name, "missing required argument " + std::string(parameter.name)));
    // Numbers and booleans are refused, not converted.
    if (!found->is_string()) {
      return Outcome::failure(refusal(name, "argument " + std::string(parameter.name) + " must be a string"));
    }
    values.emplace(parameter.name, found->get<std::string>());
  }
  return command->run(Arguments(std::move(values)), context);
}

std::span<const std::string_view> command_names() {
  // The returned span points into this vector, which must be static to outlive the call.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const Command& c : commands()) out.push_back(c.name);
    return out;
  }();
  return names;
}

}  // namespace lumaro
