#pragma once

// Starting a solver child in a process group, bound to the thread that starts it.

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

// How a child stands towards this process.
struct ChildBond {
  // The process group it joins; 0: a new one that it leads.
  int process_group = 0;
  // Killed when the thread that started it ends, so that a parent that is killed leaves it
  // not behind; the caller reaps it before that thread ends. Off for a child that must see this
  // process end (a group's reaper).
  bool dies_with_thread = true;
};

// Starts `program` with `arguments` (the first is its name) and this process's environment,
// nothing open but its three streams and the signals that end a program at their defaults, in
// the process group that `bond` names. The child's process id, or the errno that kept it from
// starting.
std::expected<int, int> start_child(const std::filesystem::path& program,
                                    const std::vector<std::string>& arguments, ChildStreams streams,
                                    ChildBond bond = {});

}  // namespace tessaryn::cp_sat::platform
