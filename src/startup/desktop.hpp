#pragma once

#include <span>
#include <string>

#include "src/startup/command_line.hpp"
#include "src/system/termination_signals.hpp"

namespace tessaryn::app {

// The desktop window: starts the program in its window on the desktop's display and runs
// until the window is gone. Without a display it says so and serves on the loopback
// interface instead (`--serve`). SIGINT and SIGTERM close the window; a run in progress then
// stops and keeps what it found. A restart the page asked for starts the program again on
// `arguments`. Gives the exit status.
int run_desktop(const CommandLine& line, std::span<const std::string> arguments,
                const TerminationSignals& signals);

}  // namespace tessaryn::app
