/*
 * Starts the program as a child process with its stdout on a pipe and its stderr in a file, then
 * blocks until it has printed one line, from which the port and token are read. A port still 0
 * after construction means that no address was found in that line. `stop` is a signal followed by
 * `wait`, and `wait` reaps the child and clears `pid_`, on which the other methods and the
 * destructor rely.
 */
#include "running_program.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tessaryn::app::testing {

TemporaryFolder::TemporaryFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("tessaryn-serve-test-" + std::to_string(random()) + std::to_string(::getpid()));
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

RunningProgram::RunningProgram(const std::filesystem::path& data_directory,
                               std::vector<std::string> extra_arguments,
                               std::vector<std::string> launcher) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  // Beside the data folder and not inside it, so the program finds only its own files there.
  stderr_file_ = data_directory.parent_path() /
                 (data_directory.filename().string() + "-stderr-" + std::to_string(::getpid()));
  // TESSARYN_BINARY names another program (a release build, for its figures).
  const char* other = std::getenv("TESSARYN_BINARY");
  const std::string program = other != nullptr ? other : TESSARYN_EXECUTABLE;
  std::vector<std::string> arguments = {program, "--serve",    "--port",
                                        "0",     "--data-dir", data_directory.string()};
  arguments.insert(arguments.end(), extra_arguments.begin(), extra_arguments.end());
  // The launcher goes in front, so argv[0] is its first word; posix_spawn does not search PATH for
  // it.
  arguments.insert(arguments.begin(), launcher.begin(), launcher.end());
  std::vector<char*> argv;
  // These pointers lead into `arguments`, which must not change from here until the spawn.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  stdout_fd_ = pipe_fds[0];
  if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0]);

  // Ends at the newline, or at end of file if the program exits without one.
  char c = 0;
  while (::read(stdout_fd_, &c, 1) == 1 && c != '\n') first_line_ += c;
  const std::string marker = "http://127.0.0.1:";
  const std::size_t at = first_line_.find(marker);
  if (at != std::string::npos) {
    port_ = std::atoi(first_line_.c_str() + at + marker.size());
    const std::size_t token_at = first_line_.find("?token=");
    if (token_at != std::string::npos) token_ = first_line_.substr(token_at + 7);
  }
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) stop();
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
  std::error_code ignored;
  std::filesystem::remove(stderr_file_, ignored);
}

int RunningProgram::stop(int signal) {
  send_signal(signal);
  return wait();
}

void RunningProgram::send_signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

int RunningProgram::wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // Once reaped, the number may go to another process, so no later signal may use it.
  pid_ = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A program ended by SIGKILL (9) gives 137.
  return 128 + WTERMSIG(status);
}

std::string RunningProgram::error_output() const {
  std::ifstream in(stderr_file_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tessaryn::app::testing
