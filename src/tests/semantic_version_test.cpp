/*
 * Checks parsing and ordering of semantic versions, then the values of the compiled-in application
 * configuration. The valid and invalid texts mark the edges of the grammar, and the ordering test
 * relies on parsing to build the values it compares.
 */
#include "src/platform/shell/semantic_version.hpp"

#include <gtest/gtest.h>

#include "src/platform/shell/app_configuration.hpp"

namespace tessaryn::app {
namespace {

// For texts known to be valid; refusals are tested through parse_semantic_version itself, which
// returns an error.
SemanticVersion version(std::string_view text) { return parse_semantic_version(text).value(); }

TEST(SemanticVersion, OrdersReleasesAndPreReleases) {
  // Numeric identifiers compare as numbers, so 2 comes before 10, and rank below alphanumeric
  // ones, so "rc.10.a" comes before "rc.1a". Text compares by ASCII, which puts "A" before
  // "alpha". "rc-1" is a single identifier and follows "rc" as the longer of the two. A release
  // ranks above all its pre-releases.
  const std::vector<std::string_view> ascending = {
      "1.9.9",          "2.2.0-0",       "2.2.0-2",         "2.2.0-10",
      "2.2.0-A",        "2.2.0-alpha",   "2.2.0-alpha.1",   "2.2.0-alpha.beta",
      "2.2.0-beta",     "2.2.0-beta.2",  "2.2.0-beta.11",   "2.2.0-rc.1",
      "2.2.0-rc.2",     "2.2.0-rc.10",   "2.2.0-rc.10.a",   "2.2.0-rc.1a",
      "2.2.0-rc-1",     "2.2.0",         "2.2.1",           "2.10.0",
      "10.0.0",         "18446744073709551615.0.0"};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_LT(version(ascending[i]), version(ascending[i + 1]))
        << ascending[i] << " < " << ascending[i + 1];
  }
  // Build metadata takes no part in comparison, while the pre-release text is kept without it.
  EXPECT_EQ(version("2.2.0+build.7"), version("2.2.0"));
  EXPECT_EQ(version("2.2.0-rc.1+001"), version("2.2.0-rc.1"));
  EXPECT_EQ(version("2.2.0-rc.1").pre_release, "rc.1");
}

TEST(SemanticVersion, RefusesWhatSemanticVersioningRefuses) {
  // 18446744073709551616 is one more than a 64-bit unsigned number holds and must be refused, not
  // wrapped to 0; the list above ends with the largest that fits.
  for (std::string_view bad : {
           "", "2", "2.2", "2.2.0.0", "02.2.0", "2.02.0", "2.2.00", "2.x.0", "v2.2.0", "2..0",
           "-1.0.0", " 2.2.0", "2.2.0 ", "18446744073709551616.0.0",
           // pre-releases: empty identifiers, leading zeros, characters outside [0-9A-Za-z-]
           "2.2.0-", "2.3.0-rc..1", "2.3.0-rc.", "2.3.0-.rc", "2.3.0-rc.01", "2.3.0-00",
           "2.3.0-r!c", "2.3.0-rc_1", "2.3.0-rc.1\n", "2.3.0-\xc3\xa9",
           // build metadata: the same characters, no empty identifier (leading zeros allowed)
           "2.2.0+", "2.2.0+build..1", "2.2.0+build.", "2.2.0+b!", "2.2.0-rc.1+", "2.2.0+a+b"}) {
    EXPECT_FALSE(parse_semantic_version(bad)) << bad;
  }
  // The ban on leading zeros covers purely numeric pre-release identifiers, so "0a" and the build
  // part "001" pass. In "2.2.0--" the identifier is a lone hyphen.
  for (std::string_view good : {"0.0.0", "2.2.0-0", "2.2.0-0a", "2.2.0-x-y.z", "2.2.0+001",
                                "2.2.0-rc.1+build-7.01", "2.2.0--"}) {
    EXPECT_TRUE(parse_semantic_version(good)) << good;
  }
  EXPECT_EQ(parse_semantic_version("2.3.0-rc.01").error(), "invalid version \"2.3.0-rc.01\"");
}

TEST(AppConfiguration, IsTheCompiledInRecord) {
  const AppConfiguration config = app_configuration();
  EXPECT_EQ(config.version_text, "2.2.0");
  // The text and the parsed version are separate fields and must agree, so a version change
  // touches both expectations.
  EXPECT_EQ(config.version, version("2.2.0"));
  EXPECT_EQ(config.identifier, "com.tessaryn");
  EXPECT_FALSE(config.window.visible);
  EXPECT_EQ(config.window.min_width, 1200);
  EXPECT_EQ(config.window.background_color, (RgbaColor{20, 22, 26, 255}));
  // The page bridge tests rely on these answers: window_show must be allowed and dialog_save
  // refused for their two different rejections.
  EXPECT_TRUE(config.allows("shell:window_show"));
  EXPECT_TRUE(config.allows("shell:updater_download_and_install"));
  EXPECT_FALSE(config.allows("shell:dialog_save"));
  EXPECT_FALSE(config.allows("shell:message"));
}

}  // namespace
}  // namespace tessaryn::app
