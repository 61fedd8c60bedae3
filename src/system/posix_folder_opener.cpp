#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "src/system/detached_thread.hpp"
#include "src/system/folder_opener.hpp"

extern char** environ;

namespace tessaryn::app {
namespace {

// Collects the finished program so that it leaves no zombie behind.
void reap_when_done(pid_t child) {
  // Without a thread the child is reaped when the program ends.
  [[maybe_unused]] auto started = start_detached_thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  });
}

}  // namespace

std::expected<void, std::string> FolderOpener::open(std::string_view path) const {
  if (path.empty()) return std::unexpected("no folder given");
  if (path.front() == '-') return std::unexpected("a path may not start with \"-\"");
  std::error_code error;
  const std::filesystem::path folder(path);
  if (!std::filesystem::is_directory(folder, error)) {
    return std::unexpected(error && error != std::errc::no_such_file_or_directory
                               ? error.message()
                               : std::string("not an existing folder"));
  }

  posix_spawn_file_actions_t actions;
  if (int failed = posix_spawn_file_actions_init(&actions); failed != 0) {
    return std::unexpected(std::strerror(failed));
  }
  // The file manager's chatter must not mix with the program's own output.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = program_;
  std::string argument(path);
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::unexpected(std::strerror(failed));
  reap_when_done(child);
  return {};
}

}  // namespace tessaryn::app
