#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace tessaryn::app {

// The file the running program was started from. Read at start: once an update has replaced
// the program, the system names the old file only as deleted.
std::expected<std::filesystem::path, std::string> running_program();

// Replaces this process with `program` started on `arguments` (without the program name).
// Returns only on failure, with the reason.
std::string restart_program(const std::filesystem::path& program,
                            std::span<const std::string> arguments);

}  // namespace tessaryn::app
