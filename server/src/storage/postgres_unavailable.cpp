// Linked when the service is built without its PostgreSQL backend.
#include "storage/store.h"

namespace lumaro::storage {

std::unique_ptr<Store> open_postgres_store(const std::string&) {
  throw StoreError("this build of lumaro-server has no PostgreSQL backend");
}

}  // namespace lumaro::storage
