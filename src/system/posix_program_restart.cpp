/*
 * Finds the running executable through /proc/self/exe and replaces the process image with execv,
 * which keeps the process ID.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "src/system/program_restart.hpp"

namespace tessaryn::app {

std::expected<std::filesystem::path, std::string> running_program() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::unexpected("cannot find the running program: " + error.message());
  return path;
}

std::string restart_program(const std::filesystem::path& program,
                            std::span<const std::string> arguments) {
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  // execv takes pointers to non-const char, so the arguments are copied; argv points into the
  // copies, which must stay unchanged until the call.
  std::vector<std::string> copies(arguments.begin(), arguments.end());
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::execv(name.c_str(), argv.data());
  return "could not restart " + name + ": " + std::strerror(errno);
}

}  // namespace tessaryn::app
