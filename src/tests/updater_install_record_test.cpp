/*
 * Pins down the text form of an installation record and the ownership rules for the folders an
 * installation uses. A record goes out through install_record_text and comes back through
 * parse_install_record, which also takes the program folder's name, because the folder names a
 * record may hold are built on it. The refused texts fix the wording of the reasons as well as the
 * rules. The last test feeds check_own and check_holding_folder hand-made PathStatus values, so it
 * needs neither real folders nor a second user.
 */
#include <gtest/gtest.h>

#include "src/platform/updater/folder_trust.hpp"
#include "src/platform/updater/install_record.hpp"

namespace tessaryn::app {
namespace {

using Kind = PathStatus::Kind;
using Stage = InstallRecord::Stage;

// The records fill the folder fields that go with their stage: a list for discard, incoming and
// outgoing for the two moves, kept for installed and started, none for failed. A failure may go
// along with moving_back and discard, which appear here with and without one.
TEST(UpdaterInstallRecord, EveryStageReadsBackAsWritten) {
  const std::string package = "sha256:" + std::string(64, 'a');
  const std::vector<InstallRecord> records = {
      {.stage = Stage::discard,
       .version = "2.3.0",
       .package = package,
       .discard = {".program.update-0123456789ab", ".program.previous-0123456789ab"}},
      {.stage = Stage::moving_in,
       .version = "2.3.0",
       .package = package,
       .incoming = ".program.update-0123456789ab",
       .outgoing = ".program.previous-ba9876543210"},
      {.stage = Stage::moving_back,
       .version = "2.3.0-rc.1",
       .package = package,
       .incoming = ".program.previous-ba9876543210",
       .outgoing = ".program.update-0123456789ab"},
      {.stage = Stage::installed,
       .version = "2.3.0",
       .package = package,
       .kept = ".program.update-0123456789ab"},
      {.stage = Stage::started,
       .version = "2.3.0",
       .package = package,
       .kept = ".program.previous-ba9876543210"},
      {.stage = Stage::moving_back,
       .version = "2.3.0",
       .package = package,
       .incoming = ".program.previous-ba9876543210",
       .outgoing = ".program.update-0123456789ab",
       .failure = "version 2.3.0 could not start: it ended with status 127"},
      {.stage = Stage::discard,
       .version = "2.3.0",
       .package = package,
       .discard = {".program.update-0123456789ab"},
       .failure = "version 2.3.0 could not start"},
      {.stage = Stage::failed,
       .version = "2.3.0",
       .package = package,
       .failure = "version 2.3.0 could not start"},
  };
  for (const InstallRecord& record : records) {
    const std::string text = install_record_text(record);
    auto read = parse_install_record(text, "program");
    ASSERT_TRUE(read) << text << read.error();
    EXPECT_EQ(*read, record) << text;
  }
}

// The text holds one field to a line, so a line break inside a failure would begin a field of its
// own. Each break character turns into one space: "\n" gives one and "\r\n" gives two, hence the
// double space in the expected text.
TEST(UpdaterInstallRecord, AFailureIsWrittenOnOneLine) {
  const InstallRecord failed{.stage = Stage::failed,
                             .version = "2.3.0",
                             .package = "sha256:00",
                             .failure = "it printed\nstage discard\r\ndiscard .program.x"};
  auto read = parse_install_record(install_record_text(failed), "program");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->stage, Stage::failed);
  EXPECT_EQ(read->failure, "it printed stage discard  discard .program.x");
  EXPECT_TRUE(read->discard.empty());
}

TEST(UpdaterInstallRecord, ARecordThatNamesAnythingButAnInstallationsOwnFoldersIsRefused) {
  // A valid beginning, so that a case fails for what is added to it and nothing else.
  const std::string head = "tessaryn installation record\nversion 2.3.0\npackage sha256:00\n";
  struct Case {
    std::string text;
    std::string reason;
  };
  // A folder name must be a single path part that begins with ".program." and goes on after it:
  // ".program.a" gets past this check and meets the later rules, while ".program." alone does not.
  // A missing final newline counts as a record cut short in writing, even if its last line looks
  // whole.
  const std::vector<Case> cases = {
      {head + "stage installed\nkept ../../home/someone\n",
       "\"../../home/someone\" is not a folder an installation makes"},
      {head + "stage installed\nkept /etc\n", "\"/etc\" is not a folder an installation makes"},
      {head + "stage discard\ndiscard .program.update-1/../../x\n",
       "\".program.update-1/../../x\" is not a folder an installation makes"},
      // Beside another program folder.
      {head + "stage discard\ndiscard .other.update-0123456789ab\n",
       "\".other.update-0123456789ab\" is not a folder an installation makes"},
      {head + "stage discard\ndiscard .program.\n",
       "\".program.\" is not a folder an installation makes"},
      {head + "stage installed\nkept .program.a\nkept .program.b\n", "it names \"kept\" twice"},
      {head + "stage installed\n", "its folders do not fit its stage"},
      {head + "stage installed\nkept .program.a\nincoming .program.b\n",
       "its folders do not fit its stage"},
      {head + "stage moving-in\nincoming .program.a\n", "its folders do not fit its stage"},
      {head + "stage unknown\n", "it has an unknown stage \"unknown\""},
      {head + "stage failed\n", "its failure does not fit its stage"},
      {head + "stage failed\nkept .program.a\nfailure it crashed\n",
       "its folders do not fit its stage"},
      {head + "stage started\nkept .program.a\nfailure it crashed\n",
       "its failure does not fit its stage"},
      {head + "stage failed\nfailure a\nfailure b\n", "it names \"failure\" twice"},
      {head + "stage discard\ndiscard .program.a\nrun /bin/sh\n", "it has an unknown line \"run\""},
      {head + "stage discard\ndiscard .program.a", "its last line is cut short"},
      {"tessaryn installation record\nstage discard\ndiscard .program.a\n",
       "it names no version or no package"},
      {"stage discard\n", "it has no header line"},
      {"", "it has no header line"},
  };
  for (const Case& c : cases) {
    auto read = parse_install_record(c.text, "program");
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.error(), "the installation record is not valid: " + c.reason) << c.text;
  }
}

// check_own judges the path itself and wants the user as its owner. check_holding_folder judges
// the folder around it, where what matters is who may rename entries: it also takes the superuser
// as owner, and allows write access for others when the sticky bit 01000 is set. So 01777 owned by
// 0 passes the second and fails the first, and 01777 owned by 1001 fails both.
TEST(UpdaterFolderTrust, OnlyWhatNoOtherUserMayWriteIsTheUsersOwn) {
  constexpr unsigned kUser = 1000;
  struct Case {
    PathStatus status;
    Kind kind;
    std::string own;      // check_own's answer, empty when it passes
    std::string holding;  // check_holding_folder's
  };
  // The reasons also fix the order of the checks, kind before owner before mode: a missing path
  // with owner 0 is "missing" rather than another user's, and 01777 owned by 0 is another user's
  // before it is writable by others.
  const std::vector<Case> cases = {
      {{Kind::folder, kUser, 0755}, Kind::folder, "", ""},
      {{Kind::folder, kUser, 0700}, Kind::folder, "", ""},
      {{Kind::folder, kUser, 0775},
       Kind::folder,
       "may be written by other users",
       "may be written by other users"},
      {{Kind::folder, kUser, 0757},
       Kind::folder,
       "may be written by other users",
       "may be written by other users"},
      // /tmp: only the owner of an entry may rename it.
      {{Kind::folder, 0, 01777}, Kind::folder, "belongs to another user", ""},
      {{Kind::folder, kUser, 01777}, Kind::folder, "may be written by other users", ""},
      // /opt, /usr/local: the superuser's.
      {{Kind::folder, 0, 0755}, Kind::folder, "belongs to another user", ""},
      {{Kind::folder, 1001, 0755},
       Kind::folder,
       "belongs to another user",
       "belongs to another user"},
      {{Kind::folder, 1001, 01777},
       Kind::folder,
       "belongs to another user",
       "belongs to another user"},
      {{Kind::other, kUser, 0755}, Kind::folder, "is not a folder", "is not a folder"},
      {{Kind::missing, 0, 0}, Kind::folder, "is missing", "is not a folder"},
      {{Kind::file, kUser, 0644}, Kind::file, "", "is not a folder"},
      {{Kind::file, kUser, 0664}, Kind::file, "may be written by other users", "is not a folder"},
      {{Kind::folder, kUser, 0755}, Kind::file, "is not a file", ""},
      {{Kind::file, 1001, 0644}, Kind::file, "belongs to another user", "is not a folder"},
  };
  for (const Case& c : cases) {
    // The mode comes out in decimal: 0755 shows as 493.
    const std::string name =
        "owner " + std::to_string(c.status.owner) + " mode " + std::to_string(c.status.mode);
    auto own = check_own(c.status, c.kind, kUser);
    EXPECT_EQ(own ? "" : own.error(), c.own) << name;
    auto holding = check_holding_folder(c.status, kUser);
    EXPECT_EQ(holding ? "" : holding.error(), c.holding) << name;
  }
}

}  // namespace
}  // namespace tessaryn::app
