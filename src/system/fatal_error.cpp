/*
 * Builds the whole report as one string, writes it to stderr and ends the process.
 */
#include "src/system/fatal_error.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/system/thread_name.hpp"

namespace tessaryn::app {

void fatal_error(std::string_view message, std::source_location where) {
  const std::string report = "thread '" + current_thread_name() + "' failed at " +
                             where.file_name() + ":" + std::to_string(where.line()) + ":" +
                             std::to_string(where.column()) + ":\n" + std::string(message) + "\n";
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::fflush(stderr);
  // std::_Exit need not flush stdio buffers, so text already printed to stdout could be lost
  // without this.
  std::fflush(stdout);
  std::_Exit(kStartupFailureExitCode);
}

}  // namespace tessaryn::app
