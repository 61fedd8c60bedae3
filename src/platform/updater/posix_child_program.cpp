/*
 * Starts a program with posix_spawn and keeps its process id in an object that can poll for its
 * end or stop it. Polling and stopping both go through wait, which collects the exit status once
 * and remembers it.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "src/platform/updater/child_program.hpp"

extern char** environ;

namespace tessaryn::app {
namespace {

class SpawnedProgram final : public ChildProgram {
 public:
  explicit SpawnedProgram(pid_t pid) : pid_(pid) {}

  std::optional<int> exit_status() override { return wait(WNOHANG); }

  // Asks with SIGTERM, polls every 10 ms until `grace` is over, then forces the end with SIGKILL
  // and blocks until the process is collected.
  int stop(std::chrono::milliseconds grace) override {
    // No signal may be sent once the status is collected, because the system may then give the
    // process id to another process.
    if (auto ended = exit_status()) return *ended;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto ended = exit_status()) return *ended;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    return wait(0).value_or(127);
  }

 private:
  // waitpid with `options`; none while it runs.
  std::optional<int> wait(int options) {
    if (status_) return status_;
    int status = 0;
    pid_t ended = 0;
    do {
      ended = ::waitpid(pid_, &status, options);
    } while (ended < 0 && errno == EINTR);
    // Zero comes with WNOHANG alone and means the process still runs, so nothing is remembered.
    if (ended == 0) return std::nullopt;
    if (ended < 0) {
      status_ = 127;  // no longer ours to wait for
    } else if (WIFEXITED(status)) {
      status_ = WEXITSTATUS(status);
    } else {
      // The shell's convention: an end by SIGKILL, signal 9, gives 137.
      status_ = 128 + WTERMSIG(status);
    }
    return status_;
  }

  pid_t pid_;
  std::optional<int> status_;
};

}  // namespace

std::expected<std::unique_ptr<ChildProgram>, std::string> launch_child_program(
    const std::filesystem::path& program, std::span<const std::string> arguments) {
  std::string name = program.string();
  std::vector<std::string> copies(arguments.begin(), arguments.end());
  // argv holds pointers into `name` and `copies`, so neither may change before the spawn.
  std::vector<char*> argv{name.data()};
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (const int failed = ::posix_spawn(&pid, name.c_str(), nullptr, nullptr, argv.data(), environ);
      failed != 0) {
    return std::unexpected("could not start " + name + ": " + std::strerror(failed));
  }
  return std::make_unique<SpawnedProgram>(pid);
}

}  // namespace tessaryn::app
