// The account requests: SMS and e-mail sign-in, registration, passwords, the
// profile, sign-out, and the WeChat requests (unavailable without a provider).
#pragma once

#include "account/context.h"
#include "http/router.h"

namespace lumaro::account {

void add_account_routes(http::Router& router, ServiceContext& context);

}  // namespace lumaro::account
