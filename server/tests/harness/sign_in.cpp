/*
 * Creates random accounts' addresses and signs a phone in the way a user would. It requests a code
 * over HTTP, picks it up from the server's code file and exchanges it for a token. Any step that
 * does not answer 200 throws with the reply's body, so a test stops at the real cause.
 */
#include "harness/sign_in.h"

#include <random>
#include <stdexcept>

namespace lumaro::testing {

namespace {

std::string random_digits(int count) {
  // Seeded once per process; later calls continue the same sequence instead of restarting it.
  static std::mt19937_64 random{std::random_device{}()};
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

}  // namespace

std::string fresh_phone() { return "139" + random_digits(8); }
std::string fresh_email() { return "user" + random_digits(12) + "@example.com"; }

Session sign_in_with_sms(const ServerProcess& server, const std::string& phone) {
  HttpClient client(server.port());
  // Counted before the request. Counted afterwards, a code that arrived quickly would be included,
  // and the wait below would run out.
  const auto before = server.codes_sent_to(phone);
  const auto sent = client.post("/account/auth/sms/send", {{"phone", phone}});
  if (sent.status != 200) throw std::runtime_error("sms/send answered " + sent.body);
  const auto code = server.wait_for_code(phone, before);
  const auto login = client.post("/account/auth/sms/login", {{"phone", phone}, {"code", code}});
  if (login.status != 200) throw std::runtime_error("sms/login answered " + login.body);
  return Session{login.data().at("token").get<std::string>(), login.data().at("user")};
}

}  // namespace lumaro::testing
