/*
 * Starts the program: it installs signal handling, parses the command line, then answers help or
 * version, or hands over to the server or the desktop. Both of these receive the installed
 * signals.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/shell/version.hpp"
#include "src/startup/command_line.hpp"
#include "src/startup/desktop.hpp"
#include "src/startup/serve.hpp"
#include "src/system/fatal_error.hpp"
#include "src/system/termination_signals.hpp"

int main(int argc, char** argv) {
  // First of all, so that a signal from here on ends the program through its own shutdown.
  auto signals = tessaryn::app::TerminationSignals::install();
  if (!signals) {
    std::cerr << "tessaryn: cannot catch termination signals: " << signals.error() << "\n";
    return tessaryn::app::kStartupFailureExitCode;
  }
  // Skips the program name. The views point into argv, which outlives them.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto line = tessaryn::app::parse_command_line(args);
  if (!line) {
    std::cerr << "tessaryn: " << line.error() << "\n" << tessaryn::app::usage_text() << "\n";
    return 2;
  }
  // Help is tested before version, and both before any mode is started.
  if (line->show_help) {
    std::cout << tessaryn::app::usage_text() << "\n";
    return 0;
  }
  if (line->show_version) {
    std::cout << tessaryn::app::kVersion << "\n";
    return 0;
  }
  if (line->serve) return tessaryn::app::run_serve(*line, *signals);
  return tessaryn::app::run_desktop(*line, std::vector<std::string>(argv + 1, argv + argc),
                                    *signals);
}
