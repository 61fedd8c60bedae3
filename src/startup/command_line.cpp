/*
 * Reads the arguments from left to right into a `CommandLine` and stops at the first error. Help
 * and version only set a flag, so the rest is still checked: `--help` followed by an unknown
 * argument is an error. A repeated option keeps its last value.
 */
#include "src/startup/command_line.hpp"

#include <charconv>

namespace tessaryn::app {

namespace {

std::expected<std::uint16_t, std::string> parse_port(std::string_view text) {
  unsigned value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "80x" stops at the x, so `ptr` falls short of `end`; "65536" parses but exceeds the range;
  // "-1" fails because the target is unsigned. "0" passes.
  if (text.empty() || ec != std::errc{} || ptr != end || value > 65535) {
    return std::unexpected("invalid port: " + std::string(text));
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::expected<CommandLine, std::string> parse_command_line(std::span<const std::string_view> args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Advances `i` past the value, so the loop does not read it as a flag. Call it once per
    // option.
    auto value_of = [&](std::string_view flag) -> std::expected<std::string_view, std::string> {
      if (i + 1 >= args.size()) return std::unexpected(std::string(flag) + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      line.show_help = true;
    } else if (arg == "--version") {
      line.show_version = true;
    } else if (arg == "--serve") {
      line.serve = true;
    } else if (arg == "--port") {
      auto value = value_of(arg);
      if (!value) return std::unexpected(value.error());
      auto port = parse_port(*value);
      if (!port) return std::unexpected(port.error());
      line.port = *port;
    } else if (arg == "--data-dir") {
      auto value = value_of(arg);
      if (!value) return std::unexpected(value.error());
      // Copied, so the result does not depend on the storage behind `args`.
      line.data_dir = std::string(*value);
    } else if (arg == "--export-dir") {
      auto value = value_of(arg);
      if (!value) return std::unexpected(value.error());
      line.export_dir = std::string(*value);
    } else if (arg == "--screenshot") {
      auto value = value_of(arg);
      if (!value) return std::unexpected(value.error());
      line.screenshot = std::string(*value);
    } else {
      return std::unexpected("unknown argument: " + std::string(arg));
    }
  }
  return line;
}

std::string usage_text() {
  return "usage: tessaryn [--help] [--version] [--serve [--port N]] [--data-dir DIR] "
         "[--export-dir DIR] [--screenshot FILE]";
}

}  // namespace tessaryn::app
