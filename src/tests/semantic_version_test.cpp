#include "src/platform/shell/semantic_version.hpp"

#include <gtest/gtest.h>

#include "src/platform/shell/app_configuration.hpp"

namespace tessaryn::app {
namespace {

SemanticVersion version(std::string_view text) { return parse_semantic_version(text).value(); }

TEST(SemanticVersion, OrdersReleasesAndPreReleases) {
  const std::vector<std::string_view> ascending = {
      "1.9.9",        "2.2.0-alpha",   "2.2.0-alpha.1", "2.2.0-alpha.beta",
      "2.2.0-beta.2", "2.2.0-beta.11", "2.2.0-rc.1",    "2.2.0",
      "2.2.1",        "2.10.0",        "10.0.0"};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_LT(version(ascending[i]), version(ascending[i + 1]))
        << ascending[i] << " < " << ascending[i + 1];
  }
  EXPECT_EQ(version("2.2.0+build.7"), version("2.2.0"));
}

TEST(SemanticVersion, RefusesWhatIsNotAVersion) {
  for (std::string_view bad :
       {"", "2", "2.2", "2.2.0.0", "02.2.0", "2.x.0", "2.2.0-", "v2.2.0", "2..0", "-1.0.0"}) {
    EXPECT_FALSE(parse_semantic_version(bad)) << bad;
  }
}

TEST(AppConfiguration, IsTheCompiledInRecord) {
  const AppConfiguration config = app_configuration();
  EXPECT_EQ(config.version_text, "2.2.0");
  EXPECT_EQ(config.version, version("2.2.0"));
  EXPECT_EQ(config.identifier, "com.tessaryn");
  EXPECT_FALSE(config.window.visible);
  EXPECT_EQ(config.window.min_width, 1200);
  EXPECT_EQ(config.window.background_color, (RgbaColor{20, 22, 26, 255}));
  EXPECT_TRUE(config.allows("shell:window_show"));
  EXPECT_TRUE(config.allows("shell:updater_download_and_install"));
  EXPECT_FALSE(config.allows("shell:dialog_save"));
  EXPECT_FALSE(config.allows("shell:message"));
}

}  // namespace
}  // namespace tessaryn::app
