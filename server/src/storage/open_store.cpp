/*
 * Picks the storage backend from the prefix of the database setting, and gathers the records that
 * pull_each hands out one at a time into a single PullResult.
 */
#include "storage/store.h"

namespace lumaro::storage {

std::unique_ptr<Store> open_store(std::string_view database) {
  constexpr std::string_view sqlite_prefix = "sqlite:";
  if (database.starts_with(sqlite_prefix)) {
    // `sqlite:data.db` leaves `data.db`; the PostgreSQL branch below passes its URI on whole.
    const auto path = database.substr(sqlite_prefix.size());
    if (path.empty()) throw StoreError("--database sqlite: needs a file path");
    return open_sqlite_store(std::string(path));
  }
  if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
    return open_postgres_store(std::string(database));
  }
  throw StoreError("--database must be sqlite:PATH or a postgresql:// URI");
}

}  // namespace lumaro::storage

namespace lumaro::storage {

PullResult Store::pull(std::string_view user_id, int64_t since, std::span<const std::string_view> collections) {
  PullResult result;
  // The callback gets an index into collections and a view of the JSON; both texts are copied, so
  // the result owns them.
  result.version = pull_each(user_id, since, collections, [&](std::size_t collection, std::string_view json) {
    result.records.push_back({std::string(collections[collection]), std::string(json)});
  });
  return result;
}

}  // namespace lumaro::storage
