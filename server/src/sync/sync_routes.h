// The sync requests: pull since a version, push a corpus, delete conversations.
#pragma once

#include "account/context.h"
#include "http/router.h"

namespace lumaro::sync {

void add_sync_routes(http::Router& router, account::ServiceContext& context);

}  // namespace lumaro::sync
