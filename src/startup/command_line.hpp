#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessaryn::app {

// What the program was asked to do on its command line.
struct CommandLine {
  bool show_help = false;
  bool show_version = false;
  bool serve = false;                     // loopback HTTP instead of the desktop window
  std::uint16_t port = 0;                 // 0: any free port
  std::optional<std::string> data_dir;    // overrides the per-user data directory
  std::optional<std::string> export_dir;  // the folder picker's answer in --serve mode (tests)
  std::optional<std::string> screenshot;  // smoke test: PNG of the window once the page shows it
};

std::expected<CommandLine, std::string> parse_command_line(std::span<const std::string_view> args);

std::string usage_text();

}  // namespace tessaryn::app
