// Throws random messages at the bridge and random arguments at every command, to
// be run in the sanitizer build: any crash, exception or sanitizer report fails it.
//   lumaro_bridge_fuzz [iterations] [seed]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "commands/bridge_message.hpp"
#include "fake_backends.hpp"
#include "temp_dir.hpp"

namespace lumaro::testing {
namespace {

constexpr std::string_view nonce = "fuzz-nonce";

// All randomness comes from one engine, so the seed and the order of calls decide the whole
// sequence of messages. Adding or moving a draw changes what an old seed produces.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // Gives 0 to n - 1. The caller must pass at least 1, since n - 1 wraps around at zero.
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

  std::string text() {
    static const std::string_view pieces[] = {"a", "中", "/", "..", "\\", "\"", "\n", " ", ".", ":", "\xF0\x9F\x98\x80",
                                              "\xff", "\xc0\x80", "\xed\xa0\x80", "__", ".md", "\0", "\t", "?", "*"};
    std::string out;
    // One text in a hundred may run to nearly 100000 pieces, to reach size limits; the others stay
    // below 40.
    const std::size_t length = chance(1) ? below(100000) : below(40);
    // A run of one repeated byte, which may be any of the 256 values and so is often not valid
    // UTF-8.
    if (chance(2)) return std::string(length, static_cast<char>(below(256)));
    for (std::size_t i = 0; i < length; ++i) {
      const auto& piece = pieces[below(std::size(pieces))];
      out += piece == std::string_view("\0", 1) ? std::string(1, '\0') : std::string(piece);
    }
    return out;
  }

  Json value(int depth) {
    // The first six cases are scalars, the last two containers. Beyond depth 3 only scalars can be
    // drawn, which ends the recursion: value(2) can hold containers at depth 3, whose own children
    // are scalars.
    switch (below(depth > 3 ? 6 : 8)) {
      case 0: return nullptr;
      case 1: return chance(50);
      case 2: return static_cast<std::int64_t>(random_());
      case 3: return std::uniform_real_distribution<double>(-1e300, 1e300)(random_);
      case 4: case 5: return text();
      case 6: {
        Json array = Json::array();
        // The count is drawn once, as the loop starts, so an array has 0 to 4 elements. The empty
        // one is a case worth sending too.
        for (std::size_t i = below(5); i > 0; --i) array.push_back(value(depth + 1));
        return array;
      }
      default: {
        Json object = Json::object();
        for (std::size_t i = below(5); i > 0; --i) object[key()] = value(depth + 1);
        return object;
      }
    }
  }

  // Mostly names that commands take as arguments, so that calls often get past the check for
  // missing ones.
  std::string key() {
    static const std::string_view known[] = {"token", "database", "apiKey", "id", "title", "content", "text", "label"};
    return chance(80) ? std::string(known[below(std::size(known))]) : text();
  }

  // A message: mostly of the right shape with wrong parts, sometimes mangled text.
  std::string message() {
    Json message = Json::object();
    // The nonce is right in about 76 of 100 messages (0.90 × 0.85) and the name is a real command
    // in about 81, so before mangling roughly 62 in 100 get as far as a command.
    if (chance(90)) message["nonce"] = chance(85) ? Json(nonce) : value(2);
    if (chance(95)) {
      const auto names = command_names();
      message["name"] = chance(85) ? Json(std::string(names[below(names.size())])) : value(2);
    }
    if (chance(90)) {
      Json args = chance(85) ? Json::object() : value(1);
      if (args.is_object()) {
        for (std::size_t i = below(5); i > 0; --i) args[key()] = chance(75) ? Json(text()) : value(2);
      }
      message["args"] = args;
    }
    // The texts hold invalid UTF-8, on which a strict dump would throw here in the generator
    // instead of testing the bridge.
    std::string encoded = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Four draws in ten damage the encoded text, which reaches the parser with broken syntax, lone
    // surrogate escapes and stray bytes.
    switch (below(10)) {
      // The added 1 lets the cut fall at the very end and keeps the range valid for an empty text.
      case 0: encoded.resize(below(encoded.size() + 1)); break;
      case 1: encoded.insert(below(encoded.size() + 1), "\\ud800"); break;
      case 2: encoded.insert(below(encoded.size() + 1), "\\udc00\\"); break;
      case 3: if (!encoded.empty()) encoded[below(encoded.size())] = static_cast<char>(below(256)); break;
      default: break;
    }
    return encoded;
  }

 private:
  std::mt19937 random_;
};

// The secrets and the data directory outlive each iteration, so later commands meet what earlier
// ones left behind. Returns 0 when every reply was well formed and 1 at the first that was not.
int run(unsigned long iterations, unsigned seed) {
  TempDir temp;
  MemorySecretBackend secrets;
  RecordingClipboard clipboard;
  bool data_dir_fails = false;
  // The lambda reads the flag when a command asks for the directory, so the value set in each
  // iteration takes effect without rebuilding the context.
  CommandContext context{.secrets = secrets, .clipboard = clipboard, .data_dir = [&] {
                           if (data_dir_fails) return PathOrError{.path = {}, .error = "no home"};
                           return PathOrError{.path = temp.path() / "data", .error = {}};
                         }};
  Generator generate(seed);
  unsigned long answered = 0;
  for (unsigned long i = 0; i < iterations; ++i) {
    secrets.unavailable = generate.chance(10);
    clipboard.fail = generate.chance(10);
    data_dir_fails = generate.chance(5);
    const bridge::Reply reply = bridge::handle(generate.message(), nonce, context);
    if (!reply.ok && reply.text.empty()) {
      std::fprintf(stderr, "iteration %lu: an error without text\n", i);
      return 1;
    }
    // Parsing with exceptions off marks bad text as discarded, so a broken result is reported with
    // its iteration.
    if (reply.ok && Json::parse(reply.text, nullptr, false).is_discarded()) {
      std::fprintf(stderr, "iteration %lu: a result that is not JSON: %s\n", i, reply.text.c_str());
      return 1;
    }
    ++answered;
  }
  std::printf("%lu messages answered (seed %u)\n", answered, seed);
  return 0;
}

}  // namespace
}  // namespace lumaro::testing

int main(int argc, char** argv) {
  const unsigned long iterations = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 5000;
  // Without a seed argument each run draws its own; the closing line prints it, and passing it
  // back repeats the run.
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device()();
  return lumaro::testing::run(iterations, seed);
}
