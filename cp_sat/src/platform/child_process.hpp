#pragma once

// Starting a solver child that does not outlive the thread that starts it.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaryn::cp_sat::platform {

// Descriptors of this process that become the child's standard input, output and error.
struct ChildStreams {
  int input = -1;
  int output = -1;
  int error = -1;
};

// Starts `program` with `arguments` (the first is its name) and this process's environment,
// nothing open but its three streams and the signals that end a program at their defaults. The
// child is killed when the thread that started it ends, so a parent that is killed leaves no
// child behind; the caller reaps it before that thread ends. The child's process id, or the
// errno that kept it from starting.
std::expected<int, int> start_bound_child(const std::filesystem::path& program,
                                          const std::vector<std::string>& arguments,
                                          ChildStreams streams);

}  // namespace tessaryn::cp_sat::platform
