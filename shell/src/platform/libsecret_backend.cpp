/*
 * Reads, stores and removes secrets through blocking libsecret calls, each command running under
 * one TimeLimit whose cancellable is passed to every call it makes. Items are matched by the
 * service and account attributes. When a lookup or removal finds nothing, store_open asks the
 * service whether a locked collection might be hiding the item, so an unclear answer is reported
 * as a failure instead of as absence.
 */
#include "platform/libsecret_backend.hpp"

#include <libsecret/secret.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lumaro {
namespace {

// Attributes alone identify an item, as a generic password does elsewhere.
const SecretSchema* schema() {
  // With DONT_MATCH_NAME a search ignores the schema name, so items saved under another name still
  // match on service and account. The nullptr entry ends the attribute list.
  static const SecretSchema value = {"com.vesko.corpus.Secret",
                                     SECRET_SCHEMA_DONT_MATCH_NAME,
                                     {
                                         {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     },
                                     0,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};
  return &value;
}

struct ErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

struct ObjectDeleter {
  void operator()(gpointer o) const { g_object_unref(o); }
};
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectDeleter>;

struct VariantDeleter {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantDeleter>;

struct SecretTextDeleter {
  void operator()(gchar* s) const { secret_password_free(s); }
};

// Cancels the calls of one command once its time is up. A Secret Service that
// never answers would otherwise hold each call for D-Bus's own 25 s.
class TimeLimit {
 public:
  // The watcher thread sleeps until the limit passes or done_ is set. The predicate makes an early
  // finish safe to miss: if done_ is already true when the wait begins, it returns at once without
  // cancelling.
  explicit TimeLimit(std::chrono::milliseconds limit)
      : cancellable_(g_cancellable_new()), watch_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!changed_.wait_for(lock, limit, [this] { return done_; })) g_cancellable_cancel(cancellable_.get());
        }) {}
  TimeLimit(const TimeLimit&) = delete;
  TimeLimit& operator=(const TimeLimit&) = delete;
  // Sets done_ under the mutex so the watcher cannot miss it between its check and its sleep, then
  // joins. The join must come before the members go, since the thread uses the mutex, the
  // condition variable and the cancellable.
  ~TimeLimit() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    watch_.join();
  }
  [[nodiscard]] GCancellable* cancellable() const { return cancellable_.get(); }

 private:
  ObjectPtr<GCancellable> cancellable_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread watch_;  // last: starts once the rest exists
};

// libsecret answers "no item" both when there is none and when the collection
// holding it is locked. Absence is only trusted when the service is reachable and
// no collection is locked; the state is asked of the service, never cached.
bool store_open(GCancellable* cancellable) {
  GError* raw = nullptr;
  ObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, cancellable, &raw));
  ErrorPtr error(raw);
  if (!service || error) return false;
  GList* collections = secret_service_get_collections(service.get());
  bool open = true;
  for (GList* it = collections; it != nullptr && open; it = it->next) {
    GError* call_raw = nullptr;
    // The -1 leaves the timeout to the proxy's default; the shared cancellable is what ends the
    // call sooner. Asking over D-Bus avoids the proxy's cached property.
    VariantPtr reply(g_dbus_proxy_call_sync(G_DBUS_PROXY(it->data), "org.freedesktop.DBus.Properties.Get",
                                            g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"),
                                            G_DBUS_CALL_FLAGS_NONE, -1, cancellable, &call_raw));
    ErrorPtr call_error(call_raw);
    if (!reply || call_error) {
      open = false;
      break;
    }
    GVariant* boxed = nullptr;
    // Properties.Get wraps its result in a variant, so the reply is unpacked once before its type
    // is checked. Anything but a boolean counts as locked.
    g_variant_get(reply.get(), "(v)", &boxed);
    VariantPtr locked(boxed);
    if (!g_variant_is_of_type(locked.get(), G_VARIANT_TYPE_BOOLEAN) || g_variant_get_boolean(locked.get())) {
      open = false;
    }
  }
  // The list and a reference to each collection belong to the caller, so early exits from the loop
  // leave by break and still reach this.
  g_list_free_full(collections, g_object_unref);
  return open;
}

}  // namespace

SecretLookup LibsecretBackend::read(std::string_view service, std::string_view account) {
  // The views need not end in a NUL, which the C calls require, hence the copies.
  const std::string service_text(service), account_text(account);
  // One limit spans the lookup and the store_open check after it: with 10 s allowed and 7 s spent
  // on the lookup, 3 s remain.
  const TimeLimit limit(time_limit_);
  GError* raw = nullptr;
  // The binary form keeps bytes that are not UTF-8, so the vault can refuse them.
  SecretValue* value = secret_password_lookup_binary_sync(
      schema(), limit.cancellable(), &raw, "service", service_text.c_str(), "account", account_text.c_str(), nullptr);
  ErrorPtr error(raw);
  if (error) {
    if (value) secret_value_unref(value);
    return {.status = SecretLookup::Status::failed, .secret = {}};
  }
  if (value) {
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // Built from pointer and length, so NUL bytes inside the secret survive. The copy is made
    // before the unref releases the buffer.
    SecretLookup found{.status = SecretLookup::Status::found, .secret = std::string(bytes, length)};
    secret_value_unref(value);
    return found;
  }
  if (!store_open(limit.cancellable())) return {.status = SecretLookup::Status::failed, .secret = {}};
  return {.status = SecretLookup::Status::absent, .secret = {}};
}

bool LibsecretBackend::store(std::string_view service, std::string_view account, std::string_view secret) {
  const std::string service_text(service), account_text(account);
  const std::string label = "Lumaro " + account_text;
  const TimeLimit limit(time_limit_);
  // The explicit length matters because a view may hold NUL bytes or lack a final one.
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
  GError* raw = nullptr;
  const gboolean stored = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                                                            limit.cancellable(), &raw, "service", service_text.c_str(),
                                                            "account", account_text.c_str(), nullptr);
  secret_value_unref(value);
  ErrorPtr error(raw);
  return stored && !error;
}

bool LibsecretBackend::remove(std::string_view service, std::string_view account) {
  const std::string service_text(service), account_text(account);
  const TimeLimit limit(time_limit_);
  GError* raw = nullptr;
  const gboolean removed = secret_password_clear_sync(schema(), limit.cancellable(), &raw, "service",
                                                      service_text.c_str(), "account", account_text.c_str(), nullptr);
  ErrorPtr error(raw);
  // An expired limit also arrives here as an error, so a timed-out removal reports false.
  if (error) return false;
  // Nothing removed: true only when no locked collection could be hiding the item.
  return removed || store_open(limit.cancellable());
}

}  // namespace lumaro
