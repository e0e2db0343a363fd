// Sign-in, profile and sign-out against the real service process.
#include <gtest/gtest.h>

#include <random>

#include "harness/gateway_listener.h"
#include "harness/http_client.h"
#include "harness/server_process.h"
#include "harness/sign_in.h"

namespace lumaro::testing {
namespace {

// Follows one phone from the sent code to the profile, then checks that the code is spent and the
// account stays the same.
TEST(AccountService, SmsSignInRegistersThePhoneAndTheTokenReadsTheProfile) {
  ServerProcess server;
  HttpClient client(server.port());
  const auto phone = fresh_phone();
  const auto sent = client.post("/account/auth/sms/send", {{"phone", phone}});
  ASSERT_EQ(sent.status, 200u) << sent.body;
  // Compares the whole answer, so an extra field, such as the code itself, would fail here.
  EXPECT_EQ(sent.json, (nlohmann::json{{"success", true}, {"data", {{"sent", true}}}}));
  const auto code = server.wait_for_code(phone);
  // Stops the test here when no code arrived, before an empty one is tried.
  ASSERT_EQ(code.size(), 6u);

  const auto login = client.post("/account/auth/sms/login", {{"phone", phone}, {"code", code}});
  ASSERT_EQ(login.status, 200u) << login.body;
  const auto token = login.data().at("token").get<std::string>();
  const auto user = login.data().at("user");
  EXPECT_EQ(token.size(), 43u);  // 32 bytes, base64url without padding
  EXPECT_EQ(user.at("phone"), phone);
  EXPECT_FALSE(user.at("id").get<std::string>().empty());
  EXPECT_FALSE(user.at("centralUserId").get<std::string>().empty());

  const auto me = client.get("/account/me", token);
  ASSERT_EQ(me.status, 200u) << me.body;
  // Sign-in and profile must describe the user with identical fields, not just the same id.
  EXPECT_EQ(me.data().at("user"), user);

  // The same code does not sign in twice; signing in again finds the same user.
  const auto reused = client.post("/account/auth/sms/login", {{"phone", phone}, {"code", code}});
  // A used code gets the same answer as a wrong one.
  EXPECT_EQ(reused.status, 400u);
  EXPECT_EQ(reused.error(), "sms_code_invalid");
  EXPECT_EQ(sign_in_with_sms(server, phone).user.at("id"), user.at("id"));
}

// Each row pins the status and the error code of one bad request, as clients choose their message
// by that code.
TEST(AccountService, BadInputIsRefusedWithTheCodesTheClientMaps) {
  ServerProcess server;
  HttpClient client(server.port());
  struct Case {
    std::string path;
    nlohmann::json body;
    unsigned status;
    std::string error;
  };
  // The first number differs from the accepted 13800138000 in its second digit, the next has ten
  // digits, and the third is a JSON number instead of text. A five-digit code fails by its form,
  // while a six-digit one that was never sent fails as a wrong code. Rows without a token expect
  // 401, and the WeChat routes expect 503 because this server is started without any options.
  const Case cases[] = {
      {"/account/auth/sms/send", {{"phone", "12800138000"}}, 400, "invalid_phone"},
      {"/account/auth/sms/send", {{"phone", "1380013800"}}, 400, "invalid_phone"},
      {"/account/auth/sms/send", {{"phone", 13800138000}}, 400, "invalid_phone"},
      {"/account/auth/sms/login", {{"phone", "13800138000"}, {"code", "12345"}}, 400, "invalid_code"},
      {"/account/auth/sms/login", {{"phone", "13800138000"}, {"code", "123456"}}, 400, "sms_code_invalid"},
      {"/account/auth/email/send", {{"email", "not-an-address"}}, 400, "invalid_email"},
      {"/account/me/display-name", {{"displayName", "x"}}, 401, "unauthorized"},
      {"/account/logout", nlohmann::json::object(), 401, "unauthorized"},
      {"/account/auth/wechat/status", {{"pollToken", "x"}}, 503, "wechat_login_unavailable"},
      {"/account/auth/sso/exchange", {{"accessToken", "x"}}, 503, "wechat_login_unavailable"},
  };
  for (const auto& c : cases) {
    const auto reply = client.post(c.path, c.body);
    EXPECT_EQ(reply.status, c.status) << c.path << ' ' << c.body.dump();
    // The default of true makes an answer without the field fail as well.
    EXPECT_EQ(reply.json.value("success", true), false) << c.path;
    EXPECT_EQ(reply.error(), c.error) << c.path << ' ' << c.body.dump();
  }
  // Checked apart from the table, which only posts.
  const auto qr = client.get("/account/auth/wechat/qr-init");
  EXPECT_EQ(qr.status, 503u);
  EXPECT_EQ(qr.error(), "wechat_login_unavailable");
  EXPECT_EQ(client.get("/account/me", "not-a-token").status, 401u);
}

// A code allows five tries; after that even the right one is refused.
TEST(AccountService, FiveWrongCodesUseUpTheCode) {
  ServerProcess server;
  HttpClient client(server.port());
  const auto phone = fresh_phone();
  ASSERT_EQ(client.post("/account/auth/sms/send", {{"phone", phone}}).status, 200u);
  const auto code = server.wait_for_code(phone);
  // Picks a code that is sure to differ from the one sent, even when that is 000000.
  const auto wrong = code == "000000" ? "111111" : "000000";
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto reply = client.post("/account/auth/sms/login", {{"phone", phone}, {"code", wrong}});
    // Each of the five must be answered as a wrong code, not as a throttled request.
    ASSERT_EQ(reply.error(), "sms_code_invalid") << attempt;
  }
  // The sixth try carries the right code and still gets the wrong-code error, so the answer does
  // not reveal that the code was correct.
  const auto locked = client.post("/account/auth/sms/login", {{"phone", phone}, {"code", code}});
  EXPECT_EQ(locked.status, 400u);
  EXPECT_EQ(locked.error(), "sms_code_invalid");
}

// Covers two separate limits: codes sent to one address and sign-in attempts by one client.
TEST(AccountService, ThrottledRequestsAnswer429) {
  // The limits are lowered so that a handful of requests reaches them.
  ServerProcess server({"--max-codes-per-address-per-minute=1", "--max-logins-per-client-per-hour=3"});
  HttpClient client(server.port());
  const auto phone = fresh_phone();
  EXPECT_EQ(client.post("/account/auth/sms/send", {{"phone", phone}}).status, 200u);
  const auto again = client.post("/account/auth/sms/send", {{"phone", phone}});
  EXPECT_EQ(again.status, 429u);
  EXPECT_EQ(again.error(), "rate_limited");
  // The refused request must not have sent a second code.
  EXPECT_EQ(server.codes_sent_to(phone), 1u);

  // Failed sign-ins count as well: three are answered 400 and use up the limit of 3, so the fourth
  // gets 429.
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(client.post("/account/auth/sms/login", {{"phone", phone}, {"code", "000000"}}).status, 400u);
  }
  const auto blocked = client.post("/account/auth/sms/login", {{"phone", phone}, {"code", "000000"}});
  EXPECT_EQ(blocked.status, 429u);
  EXPECT_EQ(blocked.error(), "rate_limited");
}

// Checks both sides of delivery by webhook: the code arrives and works, and a failing gateway is
// reported to the client.
TEST(AccountService, CodesGoThroughTheWebhookGateway) {
  // The listener comes first because the server needs its URL at start. The argument is the status
  // it answers with.
  GatewayListener gateway(200);
  ServerProcess server({"--code-sink=webhook:" + gateway.url("/send")});
  HttpClient client(server.port());
  const auto phone = fresh_phone();
  EXPECT_EQ(client.post("/account/auth/sms/send", {{"phone", phone}}).status, 200u);
  const auto received = gateway.wait_for_request();
  // Guards the dereference below when no request came in.
  ASSERT_TRUE(received);
  const auto sent = nlohmann::json::parse(received->body);
  EXPECT_EQ(sent.at("to"), phone);
  // Signs in with the code taken from the gateway's request, which shows that the delivered code
  // is the valid one.
  const auto login = client.post("/account/auth/sms/login", {{"phone", phone}, {"code", sent.at("code")}});
  EXPECT_EQ(login.status, 200u) << login.body;

  // The sink is set by a start option, so the failing gateway needs a server of its own. Its 503
  // reaches the client as 502 instead of a false success.
  GatewayListener failing(503);
  ServerProcess unlucky({"--code-sink=webhook:" + failing.url("/send")});
  const auto refused = HttpClient(unlucky.port()).post("/account/auth/sms/send", {{"phone", fresh_phone()}});
  EXPECT_EQ(refused.status, 502u);
  EXPECT_EQ(refused.error(), "sms_send_failed");
}

// Behind a proxy every client comes from the proxy's address; only a proxy the
// operator trusts may name the client, in X-Forwarded-For.
TEST(AccountService, ForwardedForNamesTheClientOnlyBehindATrustedProxy) {
  std::random_device random;
  const auto fresh_address = [&] {
    // At most four decimal digits also make a valid IPv6 group, so each result is a well-formed
    // address in the documentation range.
    return "2001:db8::" + std::to_string(random() % 10000) + ":" + std::to_string(random() % 10000);
  };
  for (const bool trusted : {false, true}) {
    // With one code per client and hour, a second send succeeds only if the service takes it for
    // another client.
    std::vector<std::string> flags{"--max-codes-per-client-per-hour=1"};
    if (trusted) flags.emplace_back("--trust-proxy");
    ServerProcess server(flags);
    HttpClient client(server.port());
    const auto send_from = [&](const std::string& forwarded_for) {
      // A new phone for each call keeps the limit per phone out of play; only the client limit can
      // refuse.
      const auto body = nlohmann::json{{"phone", fresh_phone()}}.dump();
      return client
          .send(Call{"POST", "/account/auth/sms/send", body, std::nullopt, {{"X-Forwarded-For", forwarded_for}}})
          .status;
    };
    const auto first = fresh_address(), second = fresh_address();
    // Uses up the hourly allowance of whichever client the service sees.
    send_from(first);
    // Without --trust-proxy, a client claiming another address still counts as itself.
    EXPECT_EQ(send_from(second), trusted ? 200u : 429u) << "trusted: " << trusted;
    if (!trusted) continue;
    // `second` has spent its allowance by now, so 429 shows that it was the address counted. Had
    // the service taken the first entry, a client not seen before, the answer would be 200.
    EXPECT_EQ(send_from("203.0.113.9, " + second), 429u);  // the proxy's hop is the last one
  }
}

// Runs all names through one session, so a refused name could be caught overwriting an accepted
// one.
TEST(AccountService, DisplayNameRulesHoldOnTheService) {
  ServerProcess server;
  HttpClient client(server.port());
  const auto session = sign_in_with_sms(server, fresh_phone());
  struct Case {
    nlohmann::json name;
    unsigned status;
    std::string result;  // the stored nickname, or the error text
  };
  // 32 characters but 96 bytes in UTF-8, which tells a limit on characters from one on bytes.
  const std::string han32 = [] {
    std::string s;
    for (int i = 0; i < 32; ++i) s += "字";
    return s;
  }();
  // Outer spaces are trimmed, but a trailing newline is refused as a control character instead of
  // being trimmed away. The ideographic space U+3000 counts as blank, and null is treated like an
  // empty name.
  const Case cases[] = {
      {"  小明  ", 200, "小明"},
      {han32, 200, han32},
      {han32 + "字", 400, "用户名长度不能超过 32 个字符"},
      {"小明\n", 400, "用户名不能包含控制字符"},
      {"\u3000 ", 400, "用户名不能为空"},
      {nullptr, 400, "用户名不能为空"},
  };
  for (const auto& c : cases) {
    const auto reply = client.post("/account/me/display-name", {{"displayName", c.name}}, session.token);
    ASSERT_EQ(reply.status, c.status) << c.name.dump() << reply.body;
    if (c.status == 200) {
      EXPECT_EQ(reply.data().at("user").at("nickname"), c.result);
      EXPECT_EQ(reply.data().at("user").at("id"), session.user.at("id"));
    } else {
      EXPECT_EQ(reply.error(), c.result);
    }
  }
  // The long name was the last one accepted, so none of the refused names after it changed the
  // profile.
  EXPECT_EQ(client.get("/account/me", session.token).data().at("user").at("nickname"), han32);
}

// Two sign-ins of one phone give two sessions; ending the first must leave the second working.
TEST(AccountService, LogoutRevokesOnlyThatToken) {
  ServerProcess server;
  HttpClient client(server.port());
  const auto phone = fresh_phone();
  const auto first = sign_in_with_sms(server, phone);
  const auto second = sign_in_with_sms(server, phone);
  const auto out = client.post("/account/logout", nlohmann::json::object(), first.token);
  ASSERT_EQ(out.status, 200u) << out.body;
  EXPECT_EQ(client.get("/account/me", first.token).status, 401u);
  // The sync routes must refuse the revoked token just as the profile does.
  EXPECT_EQ(client.get("/account/sync/pull?since=0", first.token).status, 401u);
  EXPECT_EQ(client.get("/account/me", second.token).status, 200u);
}

// Takes one email account through registration, password sign-in, password change, reset and
// sign-in by code. The steps build on each other, since each password replaces the one before.
TEST(AccountService, EmailRegistrationPasswordSignInResetAndChange) {
  ServerProcess server;
  HttpClient client(server.port());
  const auto email = fresh_email();
  const auto send = [&] {
    // Counted before sending, so that the wait can tell the new code from earlier ones to the same
    // address.
    const auto before = server.codes_sent_to(email);
    EXPECT_EQ(client.post("/account/auth/email/send", {{"email", email}}).status, 200u);
    return server.wait_for_code(email, before);
  };

  // A password that is too short is refused even with a valid code.
  EXPECT_EQ(
      client.post("/account/auth/email/register", {{"email", email}, {"code", send()}, {"password", "short"}}).error(),
      "invalid_password");
  const auto registered =
      client.post("/account/auth/email/register", {{"email", email}, {"code", send()}, {"password", "correct horse"}});
  ASSERT_EQ(registered.status, 200u) << registered.body;
  EXPECT_EQ(registered.data().at("user").at("email"), email);
  // Holding a valid code does not let a second registration replace the password of an existing
  // account; the answer is 409.
  const auto again =
      client.post("/account/auth/email/register", {{"email", email}, {"code", send()}, {"password", "other pass"}});
  EXPECT_EQ(again.status, 409u);

  const auto wrong = client.post("/account/auth/email/password-login", {{"email", email}, {"password", "nope nope"}});
  EXPECT_EQ(wrong.status, 401u);
  EXPECT_EQ(wrong.error(), "invalid_credentials");
  // Addresses compare without case.
  const auto upper = email.substr(0, 1) == "u" ? "U" + email.substr(1) : email;
  const auto login =
      client.post("/account/auth/email/password-login", {{"email", upper}, {"password", "correct horse"}});
  ASSERT_EQ(login.status, 200u) << login.body;
  const auto token = login.data().at("token").get<std::string>();

  const auto change = client.post("/account/auth/password/change",
                                  {{"oldPassword", "correct horse"}, {"newPassword", "battery staple"}}, token);
  ASSERT_EQ(change.status, 200u) << change.body;
  // The old password no longer works. The error is wrong_password and not unauthorized, which also
  // shows that the change left this session signed in.
  EXPECT_EQ(client
                .post("/account/auth/password/change",
                      {{"oldPassword", "correct horse"}, {"newPassword", "whatever else"}}, token)
                .error(),
            "wrong_password");

  // The emailed code stands in for the old password here, and no token is sent.
  const auto reset =
      client.post("/account/auth/password/reset", {{"email", email}, {"code", send()}, {"password", "fresh start"}});
  ASSERT_EQ(reset.status, 200u) << reset.body;
  EXPECT_EQ(client.get("/account/me", token).status, 401u);  // a reset signs out everywhere
  EXPECT_EQ(client.post("/account/auth/email/password-login", {{"email", email}, {"password", "fresh start"}}).status,
            200u);
  // Signing in by code must find the account registered with a password, not create another for
  // the same address.
  const auto by_code = client.post("/account/auth/email/login", {{"email", email}, {"code", send()}});
  ASSERT_EQ(by_code.status, 200u) << by_code.body;
  EXPECT_EQ(by_code.data().at("user").at("id"), registered.data().at("user").at("id"));
}

}  // namespace
}  // namespace lumaro::testing
