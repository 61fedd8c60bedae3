/*
 * Seeds the demo school into file-backed stores inside a temporary folder and checks what ends up
 * on disk: the history and runs of a first seeding, no change from a second one, a new demo after
 * a deletion, and one error line for a damaged record. The fixture opens a school store and a
 * roster store over the same data directory before the test body runs, and seed() hands both to
 * the seeding code with a fixed time. Tests then look at the result through the stores, reopened
 * where the files themselves must be read, or through stored_files(), which returns the raw
 * contents.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>

#include "application/src/demo/demo_ids.hpp"
#include "application/src/demo/ensure_demo_school.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/stores/file_roster_store.hpp"
#include "persistence/src/stores/file_school_event_store.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::application {
namespace {

using persistence::FileRosterStore;
using persistence::FileSchoolEventStore;

const domain::Timestamp kNow = *domain::Timestamp::from_unix(1'760'000'000, 0);

// FNV-1a, 64 bits: a short stand-in for a stored file's bytes.
std::uint64_t digest(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    // Without the cast a byte of 0x80 or more would be sign-extended where char is signed and
    // would flip the upper 56 bits as well.
    hash ^= static_cast<unsigned char>(c);
    // The product is meant to overflow: unsigned arithmetic wraps modulo 2^64, which is the field
    // the hash works in.
    hash *= 0x100000001b3u;
  }
  return hash;
}

class DemoSeedingTest : public ::testing::Test {
 protected:
  void SetUp() override { open_stores(); }

  // Can be called again in the middle of a test. The new store is opened before the assignment
  // destroys the old one, so for a moment both exist on the same folder. It returns void because
  // the ASSERT macros need that.
  void open_stores() {
    auto schools = FileSchoolEventStore::open(files_, data(), diagnostics_);
    ASSERT_TRUE(schools.has_value());
    schools_ = std::move(*schools);
    auto rosters = FileRosterStore::open(files_, data() / "rosters");
    ASSERT_TRUE(rosters.has_value());
    rosters_ = std::move(*rosters);
  }
  std::filesystem::path data() const { return folder_.path() / "data"; }
  std::expected<DemoSeeding, std::string> seed() {
    return ensure_demo_school(*schools_, *rosters_, kNow);
  }
  // Every stored file with its contents.
  std::map<std::string, std::string> stored_files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data())) {
      // The iterator also yields the directories themselves, which have no contents to compare.
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      // Keys are relative to the data directory, so they stay the same although the temporary
      // folder differs from run to run.
      files[entry.path().lexically_relative(data()).string()] = text.str();
    }
    return files;
  }

  // Members are destroyed in reverse order, so the stores go before the stream, the file system
  // and the folder they were opened with.
  persistence::testing::TemporaryFolder folder_;
  persistence::PosixFileSystem files_;
  std::ostringstream diagnostics_;
  std::unique_ptr<FileSchoolEventStore> schools_;
  std::unique_ptr<FileRosterStore> rosters_;
};

TEST_F(DemoSeedingTest, AFreshDataDirectoryGetsTheDemoWithItsHistoryAndRuns) {
  ASSERT_EQ(seed(), DemoSeeding::Created);
  // Reopened so that the checks read what was stored, not what the seeding store objects may still
  // hold.
  open_stores();
  const domain::EntityId id = demo_school_id();

  auto loaded = schools_->load(id);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(loaded->version, 12u);
  EXPECT_EQ(loaded->school.name(), "IES Ejemplo");
  auto events = schools_->list_events(id, std::nullopt, std::nullopt);
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->size(), 12u);
  for (std::size_t i = 0; i < events->size(); ++i) {
    // Events come newest first: index 0 is version 12 and index 11 is version 1. Version 0 is the
    // created school and has no event.
    EXPECT_EQ((*events)[i].version, 12u - i);
    EXPECT_EQ((*events)[i].actor, "Datos de ejemplo");
  }
  auto at_zero = schools_->load_at(id, 0);
  ASSERT_TRUE(at_zero.has_value());
  EXPECT_EQ(at_zero->school.class_groups().front()->number_of_students, 24);

  auto results = rosters_->list_results(id);
  ASSERT_TRUE(results.has_value());
  ASSERT_EQ(results->size(), 3u);
  const std::vector<std::uint64_t> versions = {3, 8, 12};
  for (std::size_t i = 0; i < versions.size(); ++i) {
    EXPECT_EQ((*results)[i].version, versions[i]);
    auto saved = rosters_->load_version(id, versions[i]);
    // The outer value says that reading worked, the inner one that a roster exists for this
    // version.
    ASSERT_TRUE(saved.has_value() && saved->has_value());
    EXPECT_EQ((*saved)->version, versions[i]);
  }
  auto incomplete = rosters_->load_version(id, 12);
  EXPECT_EQ((**incomplete).repairs.size(), 3u);
  EXPECT_EQ((*results)[2].sessions_placed, 915u);
  // Seeding files its runs under their versions but leaves no latest roster; that is an empty
  // value, not an error.
  auto latest = rosters_->load_latest(id);
  ASSERT_TRUE(latest.has_value());
  EXPECT_FALSE(latest->has_value());
}

// Every stored file of the demo, byte for byte apart from the random ids of its events: how the
// demo is built may change, what it stores may not.
TEST_F(DemoSeedingTest, TheStoredDemoKeepsItsBytes) {
  ASSERT_EQ(seed(), DemoSeeding::Created);
  const std::regex event_id(R"re("eventId":"[0-9a-f-]{36}")re");
  std::map<std::string, std::uint64_t> digests;
  for (const auto& [name, bytes] : stored_files()) {
    // The pattern includes the key, so other ids, such as the school's own, still count towards
    // the digest.
    digests[name] = digest(std::regex_replace(bytes, event_id, R"("eventId":"")"));
  }
  const std::string demo = demo_school_id().to_string();
  const std::map<std::string, std::uint64_t> expected = {
      {"history/" + demo + "/events.jsonl", 519303434092722234u},
      {"history/" + demo + "/head.json", 8360964265513838514u},
      {"history/" + demo + "/snapshots/0.json.gz", 3039029314533794035u},
      {"rosters/" + demo + ".results.jsonl", 13866297156593551687u},
      {"rosters/" + demo + "/12.genesis.json", 18039700524930294890u},
      {"rosters/" + demo + "/12.json", 18039700524930294890u},
      {"rosters/" + demo + "/3.genesis.json", 10939952217188274568u},
      {"rosters/" + demo + "/3.json", 10939952217188274568u},
      {"rosters/" + demo + "/8.genesis.json", 8523056303210247250u},
      {"rosters/" + demo + "/8.json", 8523056303210247250u},
      {"schools/" + demo + ".json", 1903072345483084173u},
  };
  // Whole maps are compared, so a file too many or too few fails just as changed bytes do.
  EXPECT_EQ(digests, expected);
}

TEST_F(DemoSeedingTest, SeedingTwiceWritesNothing) {
  ASSERT_EQ(seed(), DemoSeeding::Created);
  const auto before = stored_files();
  EXPECT_EQ(seed(), DemoSeeding::AlreadyPresent);
  // Event ids are left in here: a rewrite with new random ids would show up as a difference.
  EXPECT_EQ(stored_files(), before);
}

TEST_F(DemoSeedingTest, ADeletedDemoComesBack) {
  ASSERT_EQ(seed(), DemoSeeding::Created);
  ASSERT_TRUE(schools_->delete_school(demo_school_id()).has_value());
  ASSERT_TRUE(rosters_->delete_school(demo_school_id()).has_value());
  EXPECT_EQ(seed(), DemoSeeding::Created);
  // Version 12 again, not a higher number: the new demo starts from version 0 and does not
  // continue the deleted history.
  EXPECT_EQ(schools_->load(demo_school_id())->version, 12u);
}

TEST_F(DemoSeedingTest, ADamagedDemoRecordIsOneLineAndStartUpGoesOn) {
  const domain::EntityId other = demo_id("another school");
  ASSERT_TRUE(schools_->create(other, domain::School(other, "Otro").to_memento()).has_value());
  ASSERT_EQ(seed(), DemoSeeding::Created);
  const auto damaged = data() / "history" / demo_school_id().to_string() / "head.json";
  ASSERT_TRUE(std::filesystem::exists(damaged));
  // The temporary stream is closed at the end of this statement, so the broken text is in the file
  // before the stores are reopened.
  std::ofstream(damaged, std::ios::trunc) << "{ not json";
  open_stores();

  std::ostringstream errors;
  seed_demo_school_at_startup(*schools_, *rosters_, errors);
  const std::string text = errors.str();
  EXPECT_TRUE(text.starts_with("seed default school: persistence: ")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  // The damage stays with the demo: the school created before it still loads.
  EXPECT_TRUE(schools_->load(other).has_value());
}

}  // namespace
}  // namespace tessaryn::application
