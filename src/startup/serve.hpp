#pragma once

#include "src/startup/command_line.hpp"

namespace tessaryn::app {

// `tessaryn --serve`: starts the program behind the loopback HTTP transport, prints the line
// with its address and token, and serves until SIGINT or SIGTERM. Gives the exit status.
int run_serve(const CommandLine& line);

}  // namespace tessaryn::app
