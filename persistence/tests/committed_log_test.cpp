#include "persistence/src/stores/committed_log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/renamed_school_history.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using domain::SchoolVersion;
using testing::versions_of;

// A change of about 1 KB, so that a log of a few hundred lines reaches past the first pieces
// that are read from its end.
EventEnvelope kilobyte_rename(SchoolVersion version) {
  EventEnvelope envelope = testing::rename_envelope(version);
  envelope.event = {domain::SchoolRenamed{std::string(1000, 'x') + std::to_string(version)}};
  return envelope;
}

EventEnvelope restore_envelope(SchoolVersion version) {
  EventEnvelope envelope = testing::rename_envelope(version);
  envelope.event = {
      domain::StateRestored{.to_version = 1, .memento = testing::school_at(1).to_memento()}};
  return envelope;
}

class CommittedLogTest : public ::testing::Test {
 protected:
  // Versions 1 to `lines`, the ones in `restores` restores; the head may stand below the last.
  void write_log(SchoolVersion lines, const std::vector<SchoolVersion>& restores = {}) {
    std::string text;
    for (SchoolVersion version = 1; version <= lines; ++version) {
      const bool restore = std::ranges::find(restores, version) != restores.end();
      text += write_event_envelope(restore ? restore_envelope(version) : kilobyte_rename(version))
                  .value();
      text += "\n";
    }
    testing::put_file(log_, text);
  }

  testing::TemporaryFolder folder_;
  PosixFileSystem disk_;
  std::filesystem::path log_ = folder_.path() / "events.jsonl";
};

// From the end, the same versions as from the start, wherever the pieces read from the end
// begin: a log of 400 lines of about 1 KB, its head at 390 (ten lines above it).
TEST_F(CommittedLogTest, TheTailHoldsWhatTheWholeLogHolds) {
  write_log(400);
  struct Case {
    SchoolVersion last;
    SchoolVersion after;
  };
  for (const Case& test : std::vector<Case>{
           {390, 389}, {390, 340}, {390, 200}, {390, 1}, {390, 0}, {300, 250}, {60, 10}}) {
    SCOPED_TRACE(std::to_string(test.last) + " after " + std::to_string(test.after));
    auto whole = read_committed_log(disk_, log_, test.last, test.after);
    auto tail = read_committed_tail(disk_, log_, test.last, test.after);
    ASSERT_TRUE(whole && tail);
    EXPECT_EQ(versions_of(*tail), versions_of(whole->envelopes));
    EXPECT_EQ(tail->size(), test.last - test.after);
  }
  EXPECT_TRUE(read_committed_tail(disk_, log_, 390, 390).value().empty());
}

// For a replay the lines begin at the newest restore, however far back it stands.
TEST_F(CommittedLogTest, AReplayBeginsAtTheNewestRestore) {
  write_log(400, {20, 150, 330});
  struct Case {
    SchoolVersion last;
    SchoolVersion after;
    SchoolVersion first;
  };
  for (const Case& test : std::vector<Case>{{390, 200, 330},
                                            {390, 0, 330},
                                            {320, 0, 150},
                                            {320, 160, 161},
                                            {100, 0, 20},
                                            {10, 0, 1}}) {
    SCOPED_TRACE(std::to_string(test.last) + " after " + std::to_string(test.after));
    auto tail = read_committed_tail(disk_, log_, test.last, test.after, true);
    ASSERT_TRUE(tail.has_value()) << tail.error().message();
    ASSERT_FALSE(tail->empty());
    EXPECT_EQ(tail->front().version, test.first);
    EXPECT_EQ(tail->back().version, test.last);
    EXPECT_EQ(tail->size(), test.last - test.first + 1);
  }
}

// A log whose end does not hold the versions in order answers as read from the start.
TEST_F(CommittedLogTest, ALogOutOfOrderAtItsEndAnswersAsTheWholeLog) {
  write_log(300);
  std::string text = testing::contents_of(log_);
  text += write_event_envelope(kilobyte_rename(299)).value() + "\n";
  testing::put_file(log_, text);
  auto whole = read_committed_log(disk_, log_, 301, 250);
  auto tail = read_committed_tail(disk_, log_, 301, 250);
  ASSERT_FALSE(whole.has_value());
  ASSERT_FALSE(tail.has_value());
  EXPECT_EQ(tail.error().message(), whole.error().message());
}

}  // namespace
}  // namespace tessaryn::persistence
