#pragma once
// The window `main` hosting the UI in a WebKitGTK web view.
#include "app/startup.hpp"
#include "commands/command_table.hpp"

namespace lumaro {

struct ShellOptions {
  /// Lets WebKitWebDriver drive the window (end-to-end tests only).
  bool automation = false;
};

/// Runs the event loop until the window closes; returns the process status.
int run_gtk_shell(const AppContext& app, CommandContext& commands, ShellOptions options);

}  // namespace lumaro
