/*
 * Turns the command line into an Options value, or into a message and an exit code. One table of
 * flags drives both parsing and the help text, so a new entry in it shows up in both. Each entry
 * carries a function that checks its value and stores it in Options. The parser walks the
 * arguments once, stops at the first mistake, and fills in the defaults that depend on what was
 * given only after the last argument.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

#ifndef LUMARO_DEFAULT_LISTEN
// A build may define another address, but it must satisfy parse_listen, because parse_options
// dereferences the result without checking it.
#define LUMARO_DEFAULT_LISTEN "127.0.0.1:8787"
#endif

namespace lumaro::app {
namespace {

// Splits at the last colon so that those inside an IPv6 address stay with the host: [::1]:8787
// gives host ::1 and port 8787. The host text itself is not checked here.
std::optional<http::ListenAddress> parse_listen(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  auto host = text.substr(0, colon);
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  unsigned port = 0;
  const auto digits = text.substr(colon + 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // Digits must fill the whole rest, so an empty port and 80x both fail. The range check comes
  // before the cast, which would otherwise wrap 65536 to 0.
  if (error != std::errc() || end != digits.data() + digits.size() || port > 65535) return std::nullopt;
  return http::ListenAddress{std::string(host), static_cast<unsigned short>(port)};
}

// A variable that is set but empty counts as unset. Without either variable the path starts at the
// current directory.
std::string default_database() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".";
  }
  return "sqlite:" + base + "/com.vesko.corpus/server/lumaro-server.db";
}

// Accepts only text that is a number from end to end. Overflow and trailing characters fail, and
// so does a negative value. A rejected -5 is still written to `out`, so callers must not use it
// after false.
template <typename Number>
bool parse_number(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

// One row of the option table. The strings are plain pointers and must outlive the row, which
// string literals do.
struct Flag {
  const char* name;
  const char* value;  // nullptr: a switch, given without a value
  const char* help;
  // Stores the text in the options; false makes parse_options report a bad value. A switch is
  // called with empty text.
  std::function<bool(Options&, std::string_view)> apply;
};

// The `field` function returns a reference into the Options it is given, so the number is parsed
// straight into that member and one table can serve any Options object.
template <typename Number>
Flag number_flag(const char* name, const char* help, std::function<Number&(Options&)> field) {
  return Flag{name, "N", help,
              [field](Options& options, std::string_view text) { return parse_number(text, field(options)); }};
}

std::vector<Flag> flags() {
  return {
      {"--listen", "HOST:PORT",
       "address to listen on (default " LUMARO_DEFAULT_LISTEN
       ", from the build's accountServiceOrigin; port 0 picks a free port)",
       [](Options& o, std::string_view v) {
         auto address = parse_listen(v);
         if (address) o.listen = *address;
         return address.has_value();
       }},
      {"--database", "URL",
       "sqlite:PATH or postgresql://… (default: a SQLite file under $XDG_DATA_HOME/com.vesko.corpus/server/)",
       [](Options& o, std::string_view v) {
         // Stored before the check, which is harmless: on false parse_options returns without the
         // half-filled options. Only the prefix is checked here.
         o.database = v;
         return v.starts_with("sqlite:") || v.starts_with("postgresql://") || v.starts_with("postgres://");
       }},
      {"--code-sink", "SINK", "where SMS and e-mail codes go: console (default), file:PATH or webhook:URL",
       [](Options& o, std::string_view v) {
         o.code_sink = v;
         return v == "console" || v.starts_with("file:") || v.starts_with("webhook:");
       }},
      {"--cors-origin", "ORIGIN",
       "an origin allowed to call the service from a page; repeatable (default: lumaro://app, "
       "http://127.0.0.1:4173, http://localhost:4173)",
       [](Options& o, std::string_view v) {
         // Repeated flags add up. The default origins are used only while this list is empty, so
         // giving one origin replaces them all.
         o.cors_origins.emplace_back(v);
         return !v.empty();
       }},
      {"--tls-cert", "FILE", "PEM certificate chain; with --tls-key the service speaks HTTPS",
       [](Options& o, std::string_view v) {
         o.tls_cert = v;
         return !v.empty();
       }},
      {"--tls-key", "FILE", "PEM private key for --tls-cert",
       [](Options& o, std::string_view v) {
         o.tls_key = v;
         return !v.empty();
       }},
      {"--trust-proxy", nullptr,
       "count each client by the last X-Forwarded-For hop (only behind a reverse proxy that overwrites "
       "that header; default: the connection's own address)",
       [](Options& o, std::string_view) {
         o.client_addresses = http::ClientAddresses::trusted_proxy;
         return true;
       }},
      number_flag<unsigned>("--threads", "worker threads (default: the number of processors, at least 2)",
                            [](Options& o) -> unsigned& { return o.threads; }),
      number_flag<int>("--token-lifetime-days", "days a session token stays valid (default 30)",
                       [](Options& o) -> int& { return o.token_lifetime_days; }),
      number_flag<int>("--max-codes-per-address-per-minute", "codes sent to one phone or e-mail per minute (default 1)",
                       [](Options& o) -> int& { return o.throttles.codes_per_address_per_minute; }),
      number_flag<int>("--max-codes-per-address-per-day", "codes sent to one phone or e-mail per day (default 10)",
                       [](Options& o) -> int& { return o.throttles.codes_per_address_per_day; }),
      number_flag<int>("--max-codes-per-client-per-hour",
                       "codes requested from one client address per hour (default 30)",
                       [](Options& o) -> int& { return o.throttles.codes_per_client_per_hour; }),
      number_flag<int>("--max-logins-per-client-per-hour",
                       "sign-in attempts from one client address per hour (default 60)",
                       [](Options& o) -> int& { return o.throttles.logins_per_client_per_hour; }),
      number_flag<int>("--max-logins-per-address-per-hour",
                       "sign-in attempts for one phone or e-mail, and password changes per user, per hour (default 20)",
                       [](Options& o) -> int& { return o.throttles.logins_per_address_per_hour; }),
      number_flag<int>("--max-profile-updates-per-hour", "display-name changes per user per hour (default 30)",
                       [](Options& o) -> int& { return o.throttles.profile_updates_per_user_per_hour; }),
      number_flag<std::size_t>("--max-connections", "open connections at once; more are answered 503 (default 1024)",
                               [](Options& o) -> std::size_t& { return o.limits.max_connections; }),
      Flag{"--read-timeout", "SECONDS", "a request that makes no progress for this long is answered 408 (default 30)",
           [](Options& o, std::string_view v) {
             long seconds = 0;
             // Zero is refused here, unlike for the throttle limits, where it means off.
             if (!parse_number(v, seconds) || seconds == 0) return false;
             o.limits.read_timeout = std::chrono::seconds(seconds);
             return true;
           }},
      Flag{"--idle-timeout", "SECONDS", "a kept-alive connection idle this long is closed (default 60)",
           [](Options& o, std::string_view v) {
             long seconds = 0;
             if (!parse_number(v, seconds) || seconds == 0) return false;
             o.limits.idle_timeout = std::chrono::seconds(seconds);
             return true;
           }},
  };
}

}  // namespace

std::string help_text() {
  std::string text =
      "Usage: lumaro-server [OPTIONS]\n"
      "The Lumaro account and sync service. Prints `listening on http://HOST:PORT` once it accepts connections.\n\n"
      "Options:\n";
  for (const auto& flag : flags()) {
    std::string left = std::string("  ") + flag.name + (flag.value ? std::string(" ") + flag.value : "");
    // Pads the left part to 40 columns so the descriptions line up: "  --listen HOST:PORT" has 20
    // characters and gets 20 spaces. A longer left part is kept whole.
    if (left.size() < 40) left.resize(40, ' ');
    text += left + " " + flag.help + "\n";
  }
  // Added by hand because parse_options handles --help before it looks in the table.
  text += "  --help                                 this text\n";
  text += "\nThrottle limits of 0 switch that throttle off.\n";
  return text;
}

// Arguments are handled from left to right, and a later flag overwrites an earlier one unless its
// entry appends. Mistakes return exit code 2.
ParseResult parse_options(int argc, const char* const* argv) {
  Options options;
  options.listen = *parse_listen(LUMARO_DEFAULT_LISTEN);
  const auto table = flags();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes effect when reached, so an earlier mistake is reported instead. Directly after a flag
    // that needs a value, --help is taken as that value.
    if (arg == "--help" || arg == "-h") return {std::nullopt, help_text(), 0};
    std::string_view name = arg, value;
    bool inline_value = false;
    // Cuts at the first equals sign, so the value may contain more of them: --code-sink=file:a=b
    // gives the value file:a=b.
    if (const auto equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      inline_value = true;
    }
    const auto flag = std::find_if(table.begin(), table.end(), [&](const Flag& f) { return name == f.name; });
    if (flag == table.end()) return {std::nullopt, "unknown option " + std::string(arg) + "\n" + help_text(), 2};
    if (!flag->value) {
      // A switch with a value is refused rather than ignored, so --trust-proxy=no cannot turn the
      // switch on.
      if (inline_value) return {std::nullopt, std::string(name) + " takes no value", 2};
    } else if (!inline_value) {
      if (i + 1 >= argc) return {std::nullopt, std::string(name) + " needs a value", 2};
      // Moves the index on as well, so the loop does not read the value as another option.
      value = argv[++i];
    }
    if (!flag->apply(options, value)) {
      return {std::nullopt, "bad value for " + std::string(name) + ": " + std::string(value), 2};
    }
  }
  if (options.database.empty()) options.database = default_database();
  if (options.cors_origins.empty()) {
    options.cors_origins = {"lumaro://app", "http://127.0.0.1:4173", "http://localhost:4173"};
  }
  // The two differ only when exactly one of them was given.
  if (options.tls_cert.empty() != options.tls_key.empty()) {
    return {std::nullopt, "--tls-cert and --tls-key go together", 2};
  }
  // Zero also stands for "not given", so --threads 0 picks the default. The processor count may be
  // reported as 0 when unknown, and the minimum of 2 covers that.
  if (options.threads == 0) options.threads = std::max(2u, std::thread::hardware_concurrency());
  return {std::move(options), {}, 0};
}

}  // namespace lumaro::app
