// The hanging Secret Service as a process of its own, for the desktop tests: it
// prints "ready" once it owns the name and ends with its bus.
#include <cstdio>

#include "hanging_secret_service.hpp"

int main() {
  lumaro::testing::HangingSecretService service;
  if (!service.owns_name()) {
    std::fprintf(stderr, "cannot own org.freedesktop.secrets\n");
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect_swapped(service.connection(), "closed", G_CALLBACK(g_main_loop_quit), loop);
  std::printf("ready\n");
  std::fflush(stdout);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
}
