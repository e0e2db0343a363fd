// Lumaro desktop shell: one window hosting the UI, plus the native commands the
// page calls (secret store, Markdown mirror files, clipboard).
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "app/startup.hpp"
#include "commands/command_table.hpp"
#include "commands/md_mirror.hpp"
#include "platform/gtk_clipboard.hpp"
#include "platform/gtk_shell.hpp"
#include "platform/libsecret_backend.hpp"

int main(int argc, char** argv) {
  lumaro::ShellOptions options;
  auto secret_time_limit = lumaro::LibsecretBackend::default_time_limit;
#ifdef LUMARO_AUTOMATION
  // Builds made for tests only: the flag WebKitWebDriver passes, and where downloads
  // and outside links go instead of a dialog and the browser.
  for (int i = 1; i < argc; ++i) options.automation |= std::string_view(argv[i]) == "--automation";
  if (const char* dir = std::getenv("LUMARO_DOWNLOAD_DIR")) options.download_dir = dir;
  if (const char* log = std::getenv("LUMARO_OPENED_URI_LOG")) options.opened_uri_log = log;
  // A test of a Secret Service that never answers need not wait the full limit.
  if (const char* limit = std::getenv("LUMARO_SECRET_TIME_LIMIT_MS")) {
    secret_time_limit = std::chrono::milliseconds(std::strtol(limit, nullptr, 10));
  }
#else
  (void)argc;
  (void)argv;
#endif
  if (!options.automation) {
    // These would expose the page to a remote inspector.
    unsetenv("WEBKIT_INSPECTOR_SERVER");
    unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
  }

  lumaro::GtkClipboard clipboard;
  lumaro::LibsecretBackend secrets(secret_time_limit);
  lumaro::CommandContext commands{
      .secrets = secrets, .clipboard = clipboard, .data_dir = lumaro::app_data_dir_resolver()};
  lumaro::md_mirror::remove_stale_temporaries(commands.data_dir);
  const auto app = lumaro::build_app_context();
  return lumaro::run_gtk_shell(*app, commands, options);
}
