// Reading a push body: {"data": SyncPayload, "baseVer": number}.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sync/merge.h"

namespace lumaro::sync {

struct Push {
  int64_t base_version = 0;
  std::vector<Incoming> elements;
};

// Nothing when the body is not JSON or has no `data` object. Elements that are
// not objects with a text `id` are skipped, as are unknown collections; of
// several settings elements the one with id "settings" is taken, else the first.
std::optional<Push> parse_push(const std::string& body);

}  // namespace lumaro::sync
