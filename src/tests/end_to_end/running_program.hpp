#pragma once

#include <sys/types.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaryn::app::testing {

// A temporary folder, removed with everything in it at the end of the test.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The real program (the build's, or the one TESSARYN_BINARY names), started with
// `tessaryn --serve --port 0 --data-dir DIR`, until stopped. A launcher (its first word a full
// path) starts it in its place, the program's command line following its own, and must end in
// an exec of it, so that the process is the program.
class RunningProgram {
 public:
  explicit RunningProgram(const std::filesystem::path& data_directory,
                          std::vector<std::string> extra_arguments = {},
                          std::vector<std::string> launcher = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The first line it printed, its port and token read from it.
  const std::string& first_line() const { return first_line_; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& token() const { return token_; }

  // Sends `signal` and gives the exit status (or 128 + signal).
  int stop(int signal = SIGTERM);
  // Sends `signal` without waiting for the end.
  void send_signal(int signal) const;
  // Waits for the program to end by itself; the exit status, and what it wrote on stderr.
  int wait();
  std::string error_output() const;

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  std::filesystem::path stderr_file_;
  std::string first_line_;
  int port_ = 0;
  std::string token_;
};

}  // namespace tessaryn::app::testing
