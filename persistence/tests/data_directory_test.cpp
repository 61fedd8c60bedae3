/*
 * Checks how a per-user data folder is chosen from three optional candidates, tried in order:
 * XDG_DATA_HOME, then HOME, then the home named by the user database. A candidate counts only if
 * it is an absolute path, and with none left the result is an error.
 */
#include <gtest/gtest.h>

#include "persistence/src/platform/xdg_data_directory.hpp"

namespace tessaryn::persistence {
namespace {

TEST(XdgDataDirectory, ChoosesTheFirstUsableFolder) {
  struct Case {
    XdgEnvironment environment;
    std::string expected;
  };
  // The first value takes just the program's folder name, while a home also gets .local/share.
  const Case cases[] = {
      {{"/x/data", "/home/ana", "/home/db"}, "/x/data/tessaryn"},
      {{std::nullopt, "/home/ana", "/home/db"}, "/home/ana/.local/share/tessaryn"},
      // Empty and relative values are unset by the XDG rules.
      {{"", "/home/ana", std::nullopt}, "/home/ana/.local/share/tessaryn"},
      {{"relative/data", "/home/ana", std::nullopt}, "/home/ana/.local/share/tessaryn"},
      // Without $HOME the user database names the home.
      {{std::nullopt, std::nullopt, "/home/db"}, "/home/db/.local/share/tessaryn"},
      {{std::nullopt, "", "/home/db"}, "/home/db/.local/share/tessaryn"},
  };
  for (const Case& c : cases) {
    auto folder = resolve_xdg_data_directory(c.environment);
    ASSERT_TRUE(folder.has_value()) << c.expected;
    EXPECT_EQ(folder->string(), c.expected);
  }
}

TEST(XdgDataDirectory, NeverFallsBackToTheSharedTemporaryFolder) {
  for (const XdgEnvironment& environment :
       {XdgEnvironment{}, XdgEnvironment{"", "", ""}, XdgEnvironment{"rel", "rel", "rel"}}) {
    auto folder = resolve_xdg_data_directory(environment);
    // The streamed text is evaluated only when the assertion fails, which is when a folder exists
    // to be printed.
    ASSERT_FALSE(folder.has_value()) << folder->string();
    EXPECT_EQ(folder.error().message(),
              "io: no per-user data directory: set XDG_DATA_HOME or HOME to an absolute folder");
  }
}

}  // namespace
}  // namespace tessaryn::persistence
