/*
 * Finds the clasp executable by testing candidate paths in order and returning the first that
 * fits, or an error text to show the user. The overload without arguments reads the process's own
 * path and PATH, then hands them to the other, which depends only on its arguments and the file
 * system.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "cp_sat/src/engine/solver_program.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

bool is_executable_file(const std::filesystem::path& path) {
  struct stat status {};
  // Directories can pass the X_OK test too, so the regular file test is needed. stat follows
  // symbolic links, so a link to the program counts.
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::expected<std::filesystem::path, std::string> locate_clasp(
    std::string_view path_variable, const std::filesystem::path& executable_directory) {
  if (!executable_directory.empty() && executable_directory.is_absolute()) {
    const std::filesystem::path beside = executable_directory / "clasp";
    if (is_executable_file(beside)) return beside;
  }
  while (!path_variable.empty()) {
    const std::size_t colon = path_variable.find(':');
    const std::filesystem::path directory(path_variable.substr(0, colon));
    // With no colon left the whole rest is consumed; npos + 1 would wrap to 0 and the loop would
    // never end.
    path_variable.remove_prefix(colon == std::string_view::npos ? path_variable.size() : colon + 1);
    // Relative entries would depend on the working directory: skipped.
    if (!directory.is_absolute()) continue;
    const std::filesystem::path candidate = directory / "clasp";
    if (is_executable_file(candidate)) return candidate;
  }
  return std::unexpected(
      std::string("the solver program \"clasp\" was not found beside the executable or on PATH; "
                  "install the Debian package clasp"));
}

std::expected<std::filesystem::path, std::string> locate_clasp() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const char* path_variable = std::getenv("PATH");
  // An unreadable link gives an empty directory, which skips the lookup beside the executable and
  // leaves PATH.
  return locate_clasp(path_variable == nullptr ? "" : path_variable,
                      error ? std::filesystem::path() : executable.parent_path());
}

}  // namespace tessaryn::cp_sat::engine
