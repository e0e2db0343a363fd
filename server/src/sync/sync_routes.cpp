/*
 * Answers the three sync requests. signed_in() wraps each handler so that it runs only for an
 * authenticated user. pull() lets PayloadWriter build the answer while the store visits its
 * records; push() and delete_conversations() both make Incoming elements and pass them to apply(),
 * which merges and writes them in one transaction. Deleting conversations is thus a push of
 * markers under the same merge rules.
 */
#include "sync/sync_routes.h"

#include <charconv>
#include <iterator>

#include "account/session.h"
#include "http/json_body.h"
#include "sync/merge.h"
#include "sync/payload.h"

namespace lumaro::sync {
namespace {

using http::ApiError;
using http::failure;
using http::Request;
using http::Response;

// The error text in delete_conversations() spells this number out, so change both together.
constexpr size_t kMaxDeletionIds = 1000;

// Sync failures carry their Chinese text as the error: the client shows it as it stands.
ApiError sync_error(unsigned status, std::string code, std::string message) {
  return ApiError{status, std::move(code), std::move(message), true};
}

// The handler holds the context by reference, so the context must outlive the router; `body` is
// copied in.
template <typename Body>
http::Handler signed_in(account::ServiceContext& context, Body body) {
  return [&context, body](const Request& request) -> Response {
    auto auth = account::authenticate(context, request, true);
    if (auto* error = std::get_if<ApiError>(&auth)) return failure(*error);
    return body(request, std::get<account::Authenticated>(auth).user);
  };
}

// Writes a pull's `data` ({"data": SyncPayload, "version": N}) into the answer
// as the records arrive, collection after collection in kCollections' order.
class PayloadWriter {
 public:
  explicit PayloadWriter(std::string& out) : out_(out) { out_ += R"({"data":{)"; }

  // `collection` must not decrease from call to call: an earlier index opens nothing, and the text
  // would land in the array open at that moment.
  void add(std::size_t collection, std::string_view json) {
    open_through(collection);
    if (!array_empty_) out_ += ',';
    out_ += json;
    array_empty_ = false;
  }

  void finish(int64_t version) {
    // Opens what is left, so a pull without records still names every collection with an empty
    // array.
    open_through(std::size(kCollections) - 1);
    out_ += R"(]},"version":)";
    out_ += std::to_string(version);
    out_ += '}';
  }

 private:
  // Closes the open array and opens those up to `collection`, empty ones included.
  void open_through(std::size_t collection) {
    // A first record of collection 2 writes the empty conversations and messages arrays, opens
    // parked and leaves opened_ at 3.
    for (; opened_ <= collection; ++opened_) {
      if (opened_ > 0) out_ += "],";
      out_.append("\"").append(kCollections[opened_]).append("\":[");
      array_empty_ = true;
    }
  }

  std::string& out_;
  std::size_t opened_ = 0;
  bool array_empty_ = true;
};

// `applied` counts records written, including messages deleted along with their conversation, so
// it can exceed the elements pushed. `stale` tells that the user's version had already moved past
// the client's base.
struct Applied {
  int64_t version;
  size_t applied;
  bool stale;
};

// One transaction: the user's version is read and locked, the elements merged,
// and the version raised only when something changed.
Applied apply(storage::Store& store, const std::string& user_id, int64_t base_version,
              std::span<Incoming> elements) {
  auto transaction = store.begin_sync_write(user_id);
  const auto version = transaction->version();
  // The heads are read under the lock taken above, so no other push of this user can slip in
  // between reading and writing.
  const auto writes = merge(transaction->heads(), elements);
  // Returning without commit rolls back and releases the lock.
  if (writes.empty()) return {version, 0, base_version < version};
  // All records of a push share one new version, so a pull since the old version finds them
  // together.
  transaction->write(writes, version + 1);
  transaction->set_version(version + 1);
  transaction->commit();
  return {version + 1, writes.size(), base_version < version};
}

Response pull(account::ServiceContext& context, const Request& request, const storage::User& user) {
  bool present = false;
  const auto since_text = http::query_parameter(request.query, "since", &present);
  int64_t since = 0;
  // A missing or empty `since` pulls from version 0.
  if (present && !since_text.empty()) {
    const auto [end, error] = std::from_chars(since_text.data(), since_text.data() + since_text.size(), since);
    // Parsing stops at the first character that is not a digit, so "12a" fails the end check and
    // "-1" the sign check.
    if (error != std::errc() || end != since_text.data() + since_text.size() || since < 0) {
      return failure(sync_error(400, "invalid_since", "同步版本号无效"));
    }
  }
  // The stored texts go straight into the answer as they were pushed, without re-serialising.
  return http::success_written([&](std::string& out) {
    PayloadWriter payload(out);
    const auto version =
        context.store.pull_each(user.id, since, kCollections,
                                [&](std::size_t collection, std::string_view json) { payload.add(collection, json); });
    payload.finish(version);
  });
}

Response push(account::ServiceContext& context, const Request& request, const storage::User& user) {
  auto parsed = parse_push(request.body);
  if (!parsed) return failure(sync_error(400, "invalid_json", "同步数据格式错误"));
  const auto result = apply(context.store, user.id, parsed->base_version, parsed->elements);
  return http::success({{"version", result.version}, {"applied", result.applied}, {"stale", result.stale}});
}

Response delete_conversations(account::ServiceContext& context, const Request& request, const storage::User& user) {
  auto body = http::parse_object(request.body);
  simdjson::dom::array ids;
  if (!body || (*body)["ids"].get_array().get(ids)) {
    return failure(sync_error(400, "invalid_json", "删除请求格式错误"));
  }
  if (ids.size() > kMaxDeletionIds) {
    return failure(sync_error(400, "too_many_ids", "一次最多删除 1000 个对话"));
  }
  const auto now = account::now_ms();
  std::vector<Incoming> markers;
  for (auto element : ids) {
    std::string_view id;
    // One bad id refuses the whole request before anything is written.
    if (element.get_string().get(id) || id.empty()) {
      return failure(sync_error(400, "invalid_id", "对话 id 无效"));
    }
    // An id that is not stored gets a marker too, so a later push of that conversation stays
    // deleted. An id listed twice is written once, as its second marker has the same time.
    markers.push_back(Incoming{"conversations", std::string(id), now, true, {}, {}});
  }
  const auto result = apply(context.store, user.id, 0, markers);
  return http::success({{"version", result.version}, {"applied", result.applied}});
}

}  // namespace

void add_sync_routes(http::Router& router, account::ServiceContext& context) {
  router.add("GET", "/account/sync/pull",
             signed_in(context, [&context](const Request& r, const storage::User& u) { return pull(context, r, u); }));
  router.add("POST", "/account/sync/push",
             signed_in(context, [&context](const Request& r, const storage::User& u) { return push(context, r, u); }));
  router.add("POST", "/account/sync/delete-conversations",
             signed_in(context, [&context](const Request& r, const storage::User& u) {
               return delete_conversations(context, r, u);
             }));
}

}  // namespace lumaro::sync
