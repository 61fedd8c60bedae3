/*
 * Pins the exact paths under which schools, their history and their rosters are stored, since data
 * already on disk can be found again only while these strings stay the same. The path builders get
 * a root folder and an id and are compared with literal text, without touching a disk. Snapshot
 * names are also checked in the reverse direction, from file name back to version.
 */
#include <gtest/gtest.h>

#include "persistence/src/layout/roster_file_paths.hpp"
#include "persistence/src/layout/school_file_paths.hpp"

namespace tessaryn::persistence {
namespace {

// Parsed from upper case in braces: every name uses the canonical text.
const domain::EntityId kSchool =
    domain::EntityId::parse("{0E1D6A3C-5B2F-4C7D-8E9F-A0B1C2D3E4F5}").value();
// Written out by hand, not derived from kSchool, so a change in how ids are turned into text shows
// up as a failing path.
constexpr const char* kId = "0e1d6a3c-5b2f-4c7d-8e9f-a0b1c2d3e4f5";

TEST(SchoolFilePaths, FollowTheLayout) {
  const SchoolFilePaths paths("/data");
  const std::string history = std::string("/data/history/") + kId;
  EXPECT_EQ(paths.schools_folder(), "/data/schools");
  EXPECT_EQ(paths.record(kSchool), std::string("/data/schools/") + kId + ".json");
  EXPECT_EQ(paths.history_folder(), "/data/history");
  EXPECT_EQ(paths.head(kSchool), history + "/head.json");
  EXPECT_EQ(paths.event_log(kSchool), history + "/events.jsonl");
  EXPECT_EQ(paths.snapshot(kSchool, 0), history + "/snapshots/0.json.gz");
  // The largest unsigned 64-bit value must be printed in full, without a sign or loss of digits.
  EXPECT_EQ(paths.snapshot(kSchool, 18446744073709551615u),
            history + "/snapshots/18446744073709551615.json.gz");
}

TEST(SchoolFilePaths, OnlyCanonicalSnapshotNamesCount) {
  // A name counts only if writing its version again would give the same name. So 200 is accepted
  // but 0200 is not, or two files could claim one version. 18446744073709551616 is one past the
  // 64-bit range and must give nothing rather than wrap round to 0.
  const std::pair<std::string_view, std::optional<domain::SchoolVersion>> cases[] = {
      {"0.json.gz", 0},
      {"200.json.gz", 200},
      {"18446744073709551615.json.gz", 18446744073709551615u},
      {"18446744073709551616.json.gz", std::nullopt},
      {"0200.json.gz", std::nullopt},
      {"00.json.gz", std::nullopt},
      {"+2.json.gz", std::nullopt},
      {"-2.json.gz", std::nullopt},
      {"x.json.gz", std::nullopt},
      {".json.gz", std::nullopt},
      {"200.json", std::nullopt},
      {"200.json.gz.tmp", std::nullopt},
      {"200.JSON.GZ", std::nullopt},
  };
  for (const auto& [name, version] : cases) {
    EXPECT_EQ(SchoolFilePaths::snapshot_version(name), version) << name;
  }
}

TEST(RosterFilePaths, FollowTheLayout) {
  const RosterFilePaths paths("/data/rosters");
  const std::string base = std::string("/data/rosters/") + kId;
  EXPECT_EQ(paths.latest(kSchool), base + ".json");
  EXPECT_EQ(paths.run_log(kSchool), base + ".results.jsonl");
  // The folder of versions has the same base name as the latest roster and the run log, which
  // differ from it only by their suffixes.
  EXPECT_EQ(paths.versions_folder(kSchool), base);
  EXPECT_EQ(paths.version(kSchool, 12), base + "/12.json");
  EXPECT_EQ(paths.genesis(kSchool, 12), base + "/12.genesis.json");
  EXPECT_EQ(paths.edit_log(kSchool, 12), base + "/12.edits.jsonl");
}

}  // namespace
}  // namespace tessaryn::persistence
