#pragma once
// A Secret Service that takes the bus name and never answers a call, as a hung
// keyring daemon does: every call to it waits until its caller gives up. Runs on
// the session bus of the environment, which must be one of the test's own.
#include <gio/gio.h>

namespace lumaro::testing {

class HangingSecretService {
 public:
  HangingSecretService() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (address == nullptr) return;
    connection_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    if (connection_ == nullptr) return;
    // Filters run on GDBus's own thread, so no main loop is needed to swallow calls.
    g_dbus_connection_add_filter(connection_, swallow_calls, nullptr, nullptr);
    constexpr guint32 do_not_queue = 4, primary_owner = 1;
    GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "org.freedesktop.secrets", do_not_queue),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply == nullptr) return;
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    owns_name_ = result == primary_owner;
  }
  HangingSecretService(const HangingSecretService&) = delete;
  HangingSecretService& operator=(const HangingSecretService&) = delete;
  ~HangingSecretService() {
    if (connection_ != nullptr) g_object_unref(connection_);
  }

  [[nodiscard]] bool owns_name() const { return owns_name_; }
  [[nodiscard]] GDBusConnection* connection() const { return connection_; }

 private:
  static GDBusMessage* swallow_calls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
      g_object_unref(message);
      return nullptr;
    }
    return message;
  }

  GDBusConnection* connection_ = nullptr;
  bool owns_name_ = false;
};

}  // namespace lumaro::testing
