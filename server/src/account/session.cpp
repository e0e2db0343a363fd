/*
 * Opens sessions and recognises them again on later requests. open_session hands the client a
 * random token and stores only its SHA-256, and authenticate hashes the presented token the same
 * way to find the record, then loads its user.
 */
#include "account/session.h"

#include "account/secrets.h"

namespace lumaro::account {

int64_t now_ms() {
  using namespace std::chrono;
  // Wall-clock time, because the values are stored and compared later, even after a restart.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

nlohmann::json user_json(const storage::User& user) {
  nlohmann::json json{{"id", user.id}, {"centralUserId", user.central_user_id}};
  if (user.phone) json["phone"] = *user.phone;
  if (user.email) json["email"] = *user.email;
  if (user.nickname) json["nickname"] = *user.nickname;
  return json;
}

nlohmann::json open_session(ServiceContext& context, const storage::User& user) {
  const auto token = new_token();
  const auto now = now_ms();
  const auto lifetime = std::chrono::duration_cast<std::chrono::milliseconds>(context.token_lifetime).count();
  // The reply below is the only place the plain token appears; it cannot be read back from the
  // store.
  context.store.insert_token(sha256_hex(token), user.id, now, now + lifetime);
  return {{"token", token}, {"user", user_json(user)}};
}

std::variant<Authenticated, http::ApiError> authenticate(ServiceContext& context, const http::Request& request,
                                                         bool sync) {
  const auto refusal = [sync](std::string code) {
    return http::ApiError{401, std::move(code), "登录状态已失效，请重新登录", sync};
  };
  constexpr std::string_view prefix = "Bearer ";
  std::string_view header = request.authorization;
  // The size test refuses a header with nothing after the prefix.
  if (!header.starts_with(prefix) || header.size() == prefix.size()) return refusal("unauthorized");
  auto token_hash = sha256_hex(header.substr(prefix.size()));
  const auto token = context.store.token(token_hash);
  if (!token || token->revoked) return refusal("invalid_token");
  // A token is already expired in the very millisecond of expires_at.
  if (token->expires_at <= now_ms()) return refusal("token_expired");
  auto user = context.store.user_by_id(token->user_id);
  if (!user) return refusal("invalid_token");
  // The hash goes along so that sign-out can revoke this token.
  return Authenticated{std::move(*user), std::move(token_hash)};
}

}  // namespace lumaro::account
