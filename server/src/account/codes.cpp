/*
 * Checks a one-time code: the store finds it and counts the try, then the hashes are compared and
 * a match deletes it.
 */
#include "account/codes.h"

#include "account/secrets.h"

namespace lumaro::account {

bool check_code(storage::Store& store, std::string_view channel, std::string_view address, std::string_view code,
                int64_t now) {
  const auto stored = store.try_code(channel, address, now, kCodeMaxTries);
  if (!stored || !same_hash(stored->code_hash, code_hash(channel, address, code))) return false;
  store.delete_code(channel, address);
  return true;
}

}  // namespace lumaro::account
