#pragma once

#include "src/startup/command_line.hpp"
#include "src/system/termination_signals.hpp"

namespace tessaryn::app {

// `tessaryn --serve`: starts the program behind the loopback HTTP transport, prints the line
// with its address and token, and serves until SIGINT or SIGTERM; then it answers the calls
// it has taken (a run in progress stops and answers what it found) and ends. Gives the exit
// status.
int run_serve(const CommandLine& line, const TerminationSignals& signals);

}  // namespace tessaryn::app
