// Session tokens and the signed-in user of a request.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "account/context.h"
#include "http/envelope.h"
#include "http/message.h"

namespace lumaro::account {

// The AccountUser the client reads: id, centralUserId and what is set of
// phone, email and nickname. The password hash never leaves the service.
nlohmann::json user_json(const storage::User& user);

// Makes a token for the user and returns the AccountSession {token, user}.
nlohmann::json open_session(ServiceContext& context, const storage::User& user);

struct Authenticated {
  storage::User user;
  std::string token_hash;
};
// The user of the request's bearer token, or the 401 to answer. `sync` picks
// the envelope style (sync requests carry the Chinese text as their error).
std::variant<Authenticated, http::ApiError> authenticate(ServiceContext& context, const http::Request& request,
                                                         bool sync = false);

}  // namespace lumaro::account
