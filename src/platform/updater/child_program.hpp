#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tessaryn::app {

// A program this process started beside itself. It runs on when the object goes.
class ChildProgram {
 public:
  virtual ~ChildProgram() = default;
  // Its exit status once it has ended (128 + the signal's number when a signal ended it);
  // none while it runs. Does not wait.
  virtual std::optional<int> exit_status() = 0;
  // Asks it to end (SIGTERM), ends it after `grace` (SIGKILL) and waits for it; its status.
  virtual int stop(std::chrono::milliseconds grace) = 0;
};

// Starts `program` on `arguments` (without the program name) as a child of this process.
using LaunchProgram = std::function<std::expected<std::unique_ptr<ChildProgram>, std::string>(
    const std::filesystem::path& program, std::span<const std::string> arguments)>;

std::expected<std::unique_ptr<ChildProgram>, std::string> launch_child_program(
    const std::filesystem::path& program, std::span<const std::string> arguments);

}  // namespace tessaryn::app
