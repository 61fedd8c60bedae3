#pragma once

#include <cstdint>
#include <future>
#include <string>

#include "command_call.hpp"
#include "event_stream_reader.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {

// A new channel of the page (POST /ipc/channel).
std::uint64_t new_channel(const RunningProgram& program);

// The demo school's id, with its one class group that no laboratory seats resized, so that the
// optimizer can place every lesson; empty when the demo is not there.
std::string optimizable_demo_school(const RunningProgram& program);

// A run of a school without a budget, called over HTTP on a thread of its own, reporting on two
// channels of its own.
struct RunCall {
  std::uint64_t progress = 0;
  std::uint64_t activity = 0;
  std::future<Answer> answer;
};
RunCall start_run(const RunningProgram& program, const std::string& school);
// The same with a budget of `seconds`.
RunCall start_budgeted_run(const RunningProgram& program, const std::string& school, int seconds);

// The program on a data directory of its own, its event stream read, and the demo school ready
// for the optimizer (its id empty when something failed).
struct ServedDemo {
  TemporaryFolder folder;
  RunningProgram program{folder.path() / "data"};
  EventStreamReader events{program};
  std::string school = optimizable_demo_school(program);
};

}  // namespace tessaryn::app::testing
