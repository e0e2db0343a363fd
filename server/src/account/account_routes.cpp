/*
 * Answers the account requests by registering one handler per path on the router. Wrappers do the
 * shared work first: with_object parses the body, signed_in turns the bearer token into a user,
 * and either answers the error itself. The sign-in, registration and reset handlers then keep one
 * order: check the form, ask the throttle, check the code or password, and only then write to the
 * store or open a session. Phone and e-mail handlers share one Codes object, while the store
 * behind ServiceContext holds users, codes and tokens.
 */
#include "account/account_routes.h"

#include <variant>

#include "account/codes.h"
#include "account/rules.h"
#include "account/secrets.h"
#include "account/session.h"
#include "http/json_body.h"

namespace lumaro::account {
namespace {

using http::ApiError;
using http::failure;
using http::Request;
using http::Response;
using http::success;
using namespace std::chrono_literals;

const ApiError kRateLimited{429, "rate_limited", "操作过于频繁，请稍后再试"};
const ApiError kInvalidPhone{400, "invalid_phone", "请输入正确的中国大陆手机号"};
const ApiError kInvalidCode{400, "invalid_code", "请输入 6 位数字验证码"};
const ApiError kInvalidEmail{400, "invalid_email", "请输入正确的邮箱地址"};
const ApiError kWeakPassword{400, "invalid_password", "密码长度需为 8 到 128 个字符"};
const ApiError kSmsCodeInvalid{400, "sms_code_invalid", "验证码错误或已过期，请重新获取"};
const ApiError kEmailCodeInvalid{400, "email_code_invalid", "验证码错误或已过期，请重新获取"};
// One answer for an unknown address, an account without a password and a wrong password, so the
// reply does not tell which it was.
const ApiError kBadCredentials{401, "invalid_credentials", "邮箱或密码错误"};
// A 400, unlike the 401 that authenticate gives, so a client can tell a mistyped password from an
// ended session.
const ApiError kWrongPassword{400, "wrong_password", "原密码错误"};
const ApiError kEmailTaken{409, "email_taken", "该邮箱已注册，请直接登录"};
const ApiError kWechatUnavailable{503, "wechat_login_unavailable", "微信登录暂不可用"};

ApiError missing(std::string_view member) {
  return ApiError{400, "invalid_request", "缺少参数 " + std::string(member)};
}

// Signs up an address on its first use. Callers must have checked a code for the address before,
// since nothing here proves who owns it. A new user has just one contact set and no password, and
// the caller gets the record as the store returns it.
storage::User find_or_register(ServiceContext& context, storage::Contact kind, const std::string& address) {
  if (auto user = context.store.user_by_contact(kind, address)) return *user;
  storage::NewUser user{new_id(), new_id(), std::nullopt, std::nullopt, std::nullopt, now_ms()};
  (kind == storage::Contact::phone ? user.phone : user.email) = address;
  return context.store.insert_user(user);
}

// What registering and resetting a password both send.
struct CodeAndPassword {
  std::string email;  // normalised
  // Both views own nothing and are good only while the parsed body they come from is alive, which
  // covers the handler's call.
  std::string_view code;
  std::string_view password;
};

// Reads and checks the e-mail, code and new password, answering the first fault.
std::variant<CodeAndPassword, ApiError> read_code_and_password(const simdjson::dom::object& body) {
  // A missing member becomes an empty string, which normalise_email refuses for its length, so
  // absent and malformed addresses get the same answer.
  const auto email = normalise_email(http::text_member(body, "email").value_or(""));
  const auto code = http::text_member(body, "code");
  const auto password = http::text_member(body, "password");
  if (!email) return kInvalidEmail;
  if (!code || !is_valid_code(*code)) return kInvalidCode;
  if (!password || !is_acceptable_password(*password)) return kWeakPassword;
  return CodeAndPassword{*email, *code, *password};
}

// Each handler reads its members from a parsed object; a body that is not a
// JSON object is answered before it runs.
template <typename Body>
http::Handler with_object(Body body) {
  // The handler keeps its own copy of body, because the lambda passed in is a temporary that is
  // gone once the route is added.
  return [body](const Request& request) -> Response {
    auto object = http::parse_object(request.body);
    if (!object) return failure(http::bad_json());
    return body(request, *object);
  };
}

template <typename Body>
http::Handler signed_in(ServiceContext& context, Body body) {
  // The context is held by reference and must outlive the router; body is copied.
  return [&context, body](const Request& request) -> Response {
    auto auth = authenticate(context, request);
    // The variant stays in this frame, so the Authenticated reference handed to body is valid for
    // the whole call.
    if (auto* error = std::get_if<ApiError>(&auth)) return failure(*error);
    return body(request, std::get<Authenticated>(auth));
  };
}

// Sends and checks one-time codes for both channels and limits the attempts. A code's channel and
// address must be the same strings in send and check, because they are both the store's key and
// part of the hash.
class Codes {
 public:
  explicit Codes(ServiceContext& context) : context_(context), throttle_(context.store) {}

  // Sends a fresh code to `address` unless a throttle refuses.
  std::optional<ApiError> send(std::string_view channel, const std::string& address, const std::string& client) {
    const auto now = now_ms();
    const auto& limits = context_.limits;
    // The channel is part of the subject, so SMS and e-mail sends are counted apart even if their
    // addresses were equal.
    const std::string subject = std::string(channel) + ":" + address;
    // The first refusal ends the chain: a send stopped by the minute limit never reaches the day
    // or client limit.
    if (!throttle_.allow("code-minute", subject, limits.codes_per_address_per_minute, 60s, now) ||
        !throttle_.allow("code-day", subject, limits.codes_per_address_per_day, 24h, now) ||
        !throttle_.allow("code-client", client, limits.codes_per_client_per_hour, 1h, now)) {
      return kRateLimited;
    }
    const auto code = new_code();
    // Stored before it is delivered, so the code already works when the user receives it. Only the
    // hash is kept; the plain code goes to the sink alone.
    context_.store.put_code(channel, address, code_hash(channel, address, code), now + kCodeLifetimeMs);
    // A failed delivery removes the code again, so none stays live that the user never got.
    if (!context_.sink.deliver(channel, address, code)) {
      context_.store.delete_code(channel, address);
      return ApiError{502, channel == "sms" ? "sms_send_failed" : "email_send_failed", "验证码未发送成功，请稍后重试"};
    }
    return std::nullopt;
  }

  // The client limit is asked first, so a client over its own limit does not reach the address's
  // limit. Callers put "sms:" or "email:" before the address; all four e-mail handlers that call
  // this use the same prefix and so share one hourly allowance per address.
  bool login_allowed(std::string_view address, const std::string& client) {
    const auto now = now_ms();
    return throttle_.allow("login-client", client, context_.limits.logins_per_client_per_hour, 1h, now) &&
           throttle_.allow("login-address", address, context_.limits.logins_per_address_per_hour, 1h, now);
  }

  // A match uses the code up, so call this after every check that could still refuse the request
  // for another reason.
  bool check(std::string_view channel, const std::string& address, std::string_view code) {
    return check_code(context_.store, channel, address, code, now_ms());
  }

 private:
  ServiceContext& context_;
  Throttle throttle_;
};

void add_phone_routes(http::Router& router, ServiceContext& context, std::shared_ptr<Codes> codes) {
  router.add("POST", "/account/auth/sms/send", with_object([codes](const Request& request, const auto& body) {
               const auto phone = http::text_member(body, "phone");
               if (!phone || !is_valid_phone(*phone)) return failure(kInvalidPhone);
               // The send does not look up a user, so the reply is the same for a registered and
               // an unknown number.
               if (auto error = codes->send("sms", std::string(*phone), request.client_address)) return failure(*error);
               return success({{"sent", true}});
             }));
  router.add("POST", "/account/auth/sms/login",
             with_object([&context, codes](const Request& request, const auto& body) {
               const auto phone = http::text_member(body, "phone");
               const auto code = http::text_member(body, "code");
               if (!phone || !is_valid_phone(*phone)) return failure(kInvalidPhone);
               if (!code || !is_valid_code(*code)) return failure(kInvalidCode);
               const std::string address(*phone);
               // The throttle comes before the code check, so a request it refuses does not cost
               // the code one of its tries.
               if (!codes->login_allowed("sms:" + address, request.client_address)) return failure(kRateLimited);
               if (!codes->check("sms", address, *code)) return failure(kSmsCodeInvalid);
               // The code has proved the number, so a first sign-in also registers it.
               return success(open_session(context, find_or_register(context, storage::Contact::phone, address)));
             }));
}

void add_email_routes(http::Router& router, ServiceContext& context, std::shared_ptr<Codes> codes) {
  router.add("POST", "/account/auth/email/send", with_object([codes](const Request& request, const auto& body) {
               const auto email = normalise_email(http::text_member(body, "email").value_or(""));
               if (!email) return failure(kInvalidEmail);
               if (auto error = codes->send("email", *email, request.client_address)) return failure(*error);
               return success({{"sent", true}});
             }));
  router.add("POST", "/account/auth/email/login",
             with_object([&context, codes](const Request& request, const auto& body) {
               const auto email = normalise_email(http::text_member(body, "email").value_or(""));
               const auto code = http::text_member(body, "code");
               if (!email) return failure(kInvalidEmail);
               if (!code || !is_valid_code(*code)) return failure(kInvalidCode);
               // Uses the normalised address, so changing the case of the letters does not open a
               // fresh allowance.
               if (!codes->login_allowed("email:" + *email, request.client_address)) return failure(kRateLimited);
               if (!codes->check("email", *email, *code)) return failure(kEmailCodeInvalid);
               return success(open_session(context, find_or_register(context, storage::Contact::email, *email)));
             }));
  router.add("POST", "/account/auth/email/password-login",
             with_object([&context, codes](const Request& request, const auto& body) {
               const auto email = normalise_email(http::text_member(body, "email").value_or(""));
               const auto password = http::text_member(body, "password");
               if (!email) return failure(kInvalidEmail);
               // Only presence is asked for here; the length rule applies where a password is set,
               // and the stored hash decides the rest.
               if (!password) return failure(missing("password"));
               // Stands before verify_password, which is slow by design, so refused requests do
               // not pay for it.
               if (!codes->login_allowed("email:" + *email, request.client_address)) return failure(kRateLimited);
               const auto user = context.store.user_by_contact(storage::Contact::email, *email);
               // The order matters: each test guards the dereference in the next. A user who has
               // only signed in by code has no password_hash and is refused here.
               if (!user || !user->password_hash || !verify_password(*user->password_hash, *password)) {
                 return failure(kBadCredentials);
               }
               return success(open_session(context, *user));
             }));
  router.add("POST", "/account/auth/email/register",
             with_object([&context, codes](const Request& request, const auto& body) {
               auto form = read_code_and_password(body);
               if (auto* error = std::get_if<ApiError>(&form)) return failure(*error);
               // The names refer into form, which must stay in scope until the handler returns.
               const auto& [email, code, password] = std::get<CodeAndPassword>(form);
               if (!codes->login_allowed("email:" + email, request.client_address)) return failure(kRateLimited);
               // Looked up before the code check, so an address that already has a password is
               // refused without using up the code.
               auto existing = context.store.user_by_contact(storage::Contact::email, email);
               if (existing && existing->password_hash) return failure(kEmailTaken);
               if (!codes->check("email", email, code)) return failure(kEmailCodeInvalid);
               // An address first used by code sign-in gets its password here.
               auto user = find_or_register(context, storage::Contact::email, email);
               // Asks again on the record just fetched, since another request may have set a
               // password after the first look; without this its password would be overwritten.
               if (user.password_hash) return failure(kEmailTaken);
               user.password_hash = hash_password(password);
               context.store.set_password_hash(user.id, *user.password_hash);
               return success(open_session(context, user));
             }));
  router.add("POST", "/account/auth/password/reset",
             with_object([&context, codes](const Request& request, const auto& body) {
               auto form = read_code_and_password(body);
               if (auto* error = std::get_if<ApiError>(&form)) return failure(*error);
               const auto& [email, code, password] = std::get<CodeAndPassword>(form);
               if (!codes->login_allowed("email:" + email, request.client_address)) return failure(kRateLimited);
               if (!codes->check("email", email, code)) return failure(kEmailCodeInvalid);
               const auto user = context.store.user_by_contact(storage::Contact::email, email);
               // By now the code is used up. An address without an account gets the wrong-code
               // answer, so the reply does not name the reason.
               if (!user) return failure(kEmailCodeInvalid);
               // The new hash is written before the tokens are revoked. The other way round, a
               // sign-in with the old password between the two steps would leave a token that
               // survives the reset.
               context.store.set_password_hash(user->id, hash_password(password));
               // Whoever knew the old password is signed out everywhere.
               context.store.revoke_user_tokens(user->id);
               return success({{"reset", true}});
             }));
}

void add_profile_routes(http::Router& router, ServiceContext& context) {
  // Parses its own body instead of using with_object, so the session is checked first and a
  // request without one gets the 401 whatever it sent.
  router.add("POST", "/account/auth/password/change",
             signed_in(context, [&context](const Request& request, const Authenticated& auth) {
               auto body = http::parse_object(request.body);
               if (!body) return failure(http::bad_json());
               const auto old_password = http::text_member(*body, "oldPassword");
               const auto new_password = http::text_member(*body, "newPassword");
               if (!old_password) return failure(missing("oldPassword"));
               if (!new_password || !is_acceptable_password(*new_password)) return failure(kWeakPassword);
               Throttle throttle(context.store);
               // Borrows the sign-in limit's number but counts under its own name and by user id,
               // so sign-in attempts on the address do not use it up.
               if (!throttle.allow("password-change", auth.user.id, context.limits.logins_per_address_per_hour, 1h,
                                   now_ms())) {
                 return failure(kRateLimited);
               }
               // An account that has no password yet is refused as well; it gets its first one
               // through register or reset, where a code stands in for the old password.
               if (!auth.user.password_hash || !verify_password(*auth.user.password_hash, *old_password)) {
                 return failure(kWrongPassword);
               }
               context.store.set_password_hash(auth.user.id, hash_password(*new_password));
               return success({{"changed", true}});
             }));
  // Needs no store call of its own, because authenticate has loaded the user for this request.
  router.add("GET", "/account/me", signed_in(context, [](const Request&, const Authenticated& auth) {
               return success({{"user", user_json(auth.user)}});
             }));
  router.add(
      "POST", "/account/me/display-name",
      signed_in(context, [&context](const Request& request, const Authenticated& auth) {
        auto body = http::parse_object(request.body);
        if (!body) return failure(http::bad_json());
        const auto name = http::text_member(*body, "displayName");
        // A missing displayName is checked as an empty one and gets the empty-name message.
        auto checked = validate_display_name(name.value_or(""));
        if (auto* refusal = std::get_if<NameRefusal>(&checked)) {
          // The client shows this text as it stands.
          return failure(ApiError{400, "invalid_display_name", refusal->message, true});
        }
        Throttle throttle(context.store);
        // Asked after validation, so a name that breaks the rules never reaches the hourly limit.
        if (!throttle.allow("profile", auth.user.id, context.limits.profile_updates_per_user_per_hour, 1h, now_ms())) {
          return failure(kRateLimited);
        }
        // auth is const, so the new name goes into a copy, which also serves as the reply without
        // a second read.
        auto user = auth.user;
        user.nickname = std::get<std::string>(checked);
        context.store.set_nickname(user.id, *user.nickname);
        return success({{"user", user_json(user)}});
      }));
  router.add("POST", "/account/logout", signed_in(context, [&context](const Request&, const Authenticated& auth) {
               // Revokes the one token this request came with; the user's other sessions go on.
               context.store.revoke_token(auth.token_hash);
               return success({{"loggedOut", true}});
             }));
}

// WeChat sign-in needs a provider this service does not have configured.
void add_wechat_routes(http::Router& router) {
  // Answers without reading the request, so even a malformed body gets the 503.
  const auto unavailable = [](const Request&) { return failure(kWechatUnavailable); };
  router.add("GET", "/account/auth/wechat/qr-init", unavailable);
  router.add("POST", "/account/auth/wechat/status", unavailable);
  router.add("POST", "/account/auth/sso/exchange", unavailable);
}

}  // namespace

// Call once while setting up the router. The handlers hold copies of the shared_ptr, so codes
// lives as long as they do, but context is only referenced and must outlive the router.
void add_account_routes(http::Router& router, ServiceContext& context) {
  auto codes = std::make_shared<Codes>(context);
  add_phone_routes(router, context, codes);
  add_email_routes(router, context, codes);
  add_profile_routes(router, context);
  add_wechat_routes(router);
}

}  // namespace lumaro::account
