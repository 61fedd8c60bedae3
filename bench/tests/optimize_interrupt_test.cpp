// tessaryn_optimize stopped by SIGINT or SIGTERM: the run stops as a stop does, its solver child
// ends with it, and the summary of the roster so far is written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/generated_school.hpp"
#include "cp_sat/tests/fake_clasp.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"

extern char** environ;

namespace tessaryn::bench {
namespace {

using namespace std::chrono_literals;

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...: the name may hold blanks and parentheses, the last ")" ends it.
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream rest(line.substr(name_end + 1));
    char state = 0;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
  }
  return children;
}

bool alive(pid_t pid) { return ::kill(pid, 0) == 0; }

TEST(OptimizeInterruptTest, ASignalStopsTheRunItsSolverChildEndsAndTheSummaryFollows) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessaryn-interrupt-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path school = folder / "school.json";
  persistence::PosixFileSystem files;
  ASSERT_TRUE(persistence::write_record_atomic(files, school, persistence::school_memento_record(),
                                               generated_school(4, 1, {}).to_memento())
                  .has_value());
  // A solver that takes its program and then runs until it is killed.
  const cp_sat::testing::FakeClasp solver("cat > /dev/null; exec sleep 600");

  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const std::filesystem::path output = folder / "events";
    std::vector<std::string> arguments = {
        TESSARYN_OPTIMIZE_TOOL, school.string(), "--seconds", "600", "--workers", "1"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t tool = 0;
    ASSERT_EQ(posix_spawn(&tool, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The solver child of its first solve, however long a busy machine takes to start it.
    std::vector<pid_t> solvers;
    for (int i = 0; i < 1200 && solvers.empty(); ++i) {
      std::this_thread::sleep_for(100ms);
      solvers = children_of(tool);
    }
    ASSERT_FALSE(solvers.empty());
    ::kill(tool, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);

    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    }
    for (pid_t pid : solvers) {
      EXPECT_FALSE(alive(pid)) << "solver " << pid << " outlived the run";
      if (alive(pid)) ::kill(pid, SIGKILL);
    }
    std::ifstream events(output);
    std::string line;
    std::string last;
    while (std::getline(events, line)) last = line;
    EXPECT_TRUE(last.starts_with("{\"summary\":")) << last;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tessaryn::bench
