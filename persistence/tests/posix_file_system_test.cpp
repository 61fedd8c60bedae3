/*
 * Checks the file system class against a real temporary folder, with the standard library and
 * small helpers as an independent view of the result. Much of it concerns modes: folders are made
 * 0700 and files 0600, and a write or append resets a file that had become readable by others. The
 * other recurring rule is how absence is reported: reading, asking for existence and removing
 * treat it as a normal answer, while listing and renaming fail.
 */
#include "persistence/src/platform/posix_file_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using testing::contents_of;
using testing::mode_of;
using testing::put_file;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  testing::TemporaryFolder folder_;
  PosixFileSystem files_;
  // The argument has to be relative: joined with an absolute path, operator/ would drop the folder
  // and the test would touch files outside it.
  std::filesystem::path at(const std::string& relative) const { return folder_.path() / relative; }
};

TEST_F(PosixFileSystemTest, CreatesEveryMissingFolderPrivate) {
  ASSERT_TRUE(files_.create_directories(at("a/b/c")).has_value());
  for (const char* created : {"a", "a/b", "a/b/c"}) EXPECT_EQ(mode_of(at(created)), 0700u);
  EXPECT_TRUE(files_.create_directories(at("a/b")).has_value()) << "an existing folder is fine";

  // A plain file stands where a parent folder is needed, so the call has to fail and not replace
  // it.
  put_file(at("plain"), "x");
  auto refused = files_.create_directories(at("plain/sub"));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), StoreError::Kind::Io);
}

TEST_F(PosixFileSystemTest, WritesPrivateFilesAndReadsThemBack) {
  ASSERT_TRUE(files_.write_file(at("f"), "first").has_value());
  EXPECT_EQ(mode_of(at("f")), 0600u);
  EXPECT_EQ(files_.read_file(at("f")).value(), "first");

  // A left-over file keeps its mode through truncation unless the writer resets it.
  std::filesystem::permissions(at("f"), std::filesystem::perms::owner_all |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
  ASSERT_TRUE(files_.write_file(at("f"), "2").has_value());
  EXPECT_EQ(mode_of(at("f")), 0600u);
  EXPECT_EQ(contents_of(at("f")), "2");

  // Absence is a success holding nullopt; the error side is left for reads that fail.
  EXPECT_EQ(files_.read_file(at("missing")).value(), std::nullopt);
  EXPECT_EQ(files_.exists(at("f")).value(), true);
  EXPECT_EQ(files_.exists(at("missing")).value(), false);
}

TEST_F(PosixFileSystemTest, RefusesToWriteOrAppendThroughASymbolicLink) {
  put_file(at("victim"), "untouched");
  // The link points to an existing file, so a call that followed it would change "untouched",
  // which the last check would notice.
  std::filesystem::create_symlink(at("victim"), at("planted"));
  for (bool append : {false, true}) {
    auto result = append ? files_.append_to_file(at("planted"), "evil\n")
                         : files_.write_file(at("planted"), "evil");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), StoreError::Kind::Io);
  }
  EXPECT_EQ(contents_of(at("victim")), "untouched");
}

TEST_F(PosixFileSystemTest, AppendsCreatesPrivateAndNeverTruncates) {
  ASSERT_TRUE(files_.append_to_file(at("log"), "a\n").has_value());
  EXPECT_EQ(mode_of(at("log")), 0600u);
  // A log copied in readable by others becomes private at its next append.
  std::filesystem::permissions(at("log"), std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_write |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
  ASSERT_TRUE(files_.append_to_file(at("log"), "b\n").has_value());
  EXPECT_EQ(mode_of(at("log")), 0600u);
  EXPECT_EQ(contents_of(at("log")), "a\nb\n");
  // The log holds four bytes, "a\nb\n"; a size of 2 keeps exactly the first line with its line
  // feed.
  ASSERT_TRUE(files_.truncate_file(at("log"), 2).has_value());
  EXPECT_EQ(contents_of(at("log")), "a\n");
}

TEST_F(PosixFileSystemTest, RenamesListsAndRemoves) {
  put_file(at("new"), "new");
  put_file(at("old"), "old");
  // The target already exists, so this checks that it is replaced and not reported as a conflict.
  ASSERT_TRUE(files_.rename_replacing(at("new"), at("old")).has_value());
  EXPECT_EQ(contents_of(at("old")), "new");
  EXPECT_FALSE(std::filesystem::exists(at("new")));
  // The first rename used up the source, so repeating it fails.
  EXPECT_FALSE(files_.rename_replacing(at("new"), at("old")).has_value());

  ASSERT_TRUE(files_.create_directories(at("tree/deep")).has_value());
  put_file(at("tree/deep/file"), "x");
  auto names = files_.list_directory(folder_.path()).value();
  // The order of directory entries is unspecified, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  // Bare names of direct children are expected: "tree" appears, but neither "deep" nor the file
  // below it.
  EXPECT_EQ(names, (std::vector<std::string>{"old", "tree"}));
  EXPECT_FALSE(files_.list_directory(at("nowhere")).has_value());

  EXPECT_TRUE(files_.remove_file(at("old")).has_value());
  EXPECT_TRUE(files_.remove_file(at("old")).has_value()) << "missing is no error";
  // The folder still holds deep/file, so this has to remove a tree that is not empty.
  EXPECT_TRUE(files_.remove_all(at("tree")).has_value());
  EXPECT_TRUE(files_.remove_all(at("tree")).has_value()) << "missing is no error";
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

}  // namespace
}  // namespace tessaryn::persistence
