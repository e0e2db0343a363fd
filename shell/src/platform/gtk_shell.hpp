#pragma once
// The window `main` hosting the UI in a WebKitGTK web view.
#include <string>

#include "app/startup.hpp"
#include "commands/command_table.hpp"

namespace lumaro {

struct ShellOptions {
  /// Lets WebKitWebDriver drive the window (end-to-end tests only).
  bool automation = false;
  /// Test builds only: where downloads land without a dialog (empty: a dialog asks).
  std::string download_dir;
  /// Test builds only: a file that collects outside links instead of opening them.
  std::string opened_uri_log;
};

/// Runs the event loop until the window closes; returns the process status.
int run_gtk_shell(const AppContext& app, CommandContext& commands, ShellOptions options);

}  // namespace lumaro
