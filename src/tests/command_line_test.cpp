/*
 * Feeds argument lists to parse_command_line and checks either the filled CommandLine or the exact
 * error text. The lists hold only the arguments themselves, without a program name in front.
 */
#include "src/startup/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tessaryn::app {
namespace {

std::expected<CommandLine, std::string> parse(std::vector<std::string_view> args) {
  return parse_command_line(args);
}

TEST(CommandLine, ReadsServeWithPortAndFolders) {
  auto line = parse({"--serve", "--port", "8080", "--data-dir", "/d", "--export-dir", "/e"});
  ASSERT_TRUE(line.has_value()) << line.error();
  EXPECT_TRUE(line->serve);
  EXPECT_EQ(line->port, 8080);
  EXPECT_EQ(line->data_dir, "/d");
  EXPECT_EQ(line->export_dir, "/e");
  EXPECT_FALSE(line->show_version);
}

TEST(CommandLine, ReadsHelpInEitherSpellingBesideOtherArguments) {
  for (const std::string_view help : {"--help", "-h"}) {
    auto line = parse({"--serve", help});
    ASSERT_TRUE(line.has_value()) << line.error();
    EXPECT_TRUE(line->show_help);
  }
  EXPECT_FALSE(parse({"--serve"})->show_help);
}

TEST(CommandLine, RefusesBadArguments) {
  // 65535 is the largest 16-bit port, so 65536 is the first one refused. Digits followed by other
  // text are refused as a whole instead of being read as 12. An empty string counts as a given
  // value, so it is reported as an invalid port and not as a missing one.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--port"}, "--port needs a value"},
      {{"--port", "65536"}, "invalid port: 65536"},
      {{"--port", "12x"}, "invalid port: 12x"},
      {{"--port", ""}, "invalid port: "},
      {{"--frobnicate"}, "unknown argument: --frobnicate"},
  };
  for (const auto& [args, message] : cases) {
    auto line = parse(args);
    ASSERT_FALSE(line.has_value());
    EXPECT_EQ(line.error(), message);
  }
}

}  // namespace
}  // namespace tessaryn::app
