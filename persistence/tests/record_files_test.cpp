/*
 * Covers records stored as files through one record table in three forms: indented JSON, gzipped
 * compact JSON and compact lines in a log. A record goes out through the matching write function
 * and is read back, with the raw bytes checked in between to pin the form. Failures are told apart
 * by kind: a value that cannot be rendered is Json, a damaged gzip file is Io.
 */
#include "persistence/src/records/record_files.hpp"

#include <gtest/gtest.h>

#include "persistence/src/files/gzip.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/record_lines.hpp"
#include "persistence/tests/support/sample_record.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using testing::contents_of;
using testing::put_file;
using testing::Sample;
using testing::sample_table;

class RecordFilesTest : public ::testing::Test {
 protected:
  // All samples share one id and differ in name alone, so the tests tell records apart by name.
  Sample sample(std::string name) const {
    return Sample{.id = domain::EntityId::parse("67e55044-10b1-426f-9247-bb680e5fe0c8").value(),
                  .room = std::nullopt,
                  .name = std::move(name),
                  .note = std::nullopt,
                  .start = domain::TimeOfDay::from_hms(9, 0).value(),
                  .members = {},
                  .counts = {}};
  }

  testing::TemporaryFolder folder_;
  PosixFileSystem files_;
};

TEST_F(RecordFilesTest, RecordFileRoundTripsInThePrettyForm) {
  const auto path = folder_.path() / "school.json";
  EXPECT_EQ(read_record_file(files_, path, sample_table()).value(), std::nullopt);
  ASSERT_TRUE(write_record_atomic(files_, path, sample_table(), sample("Centre")).has_value());
  EXPECT_TRUE(contents_of(path).starts_with("{\n  \"id\": "));
  // The file ends at the closing brace, without a line feed.
  EXPECT_TRUE(contents_of(path).ends_with("}"));
  auto back = read_record_file(files_, path, sample_table()).value();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->name, "Centre");
}

TEST_F(RecordFilesTest, SnapshotFileHoldsTheCompactFormGzipped) {
  const auto path = folder_.path() / "200.json.gz";
  ASSERT_TRUE(write_snapshot_atomic(files_, path, sample_table(), sample("Centre")).has_value());
  const std::string text = gzip_decompress(contents_of(path)).value();
  EXPECT_TRUE(text.starts_with(R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","room":null,)"));
  EXPECT_EQ(read_snapshot_file(files_, path, sample_table()).value()->name, "Centre");

  // The old contents are read in full before put_file writes to the same path. The first 20 bytes
  // keep the start of the gzip stream but lose its end, so decompression fails before there is any
  // JSON to parse, hence Io and not Json.
  put_file(path, contents_of(path).substr(0, 20));
  auto damaged = read_snapshot_file(files_, path, sample_table());
  ASSERT_FALSE(damaged.has_value());
  EXPECT_EQ(damaged.error().kind(), StoreError::Kind::Io);
}

TEST_F(RecordFilesTest, ARecordThatCannotBeRenderedTouchesNoFile) {
  const auto path = folder_.path() / "school.json";
  const auto log = folder_.path() / "events.jsonl";
  put_file(path, "old");
  // The byte FF cannot occur in UTF-8, so this name has no JSON form.
  const Sample unwritable = sample("not UTF-8 \xFF");
  // All three calls run while the list is built, before the first check in the loop. Rendering has
  // to come before any file is opened: otherwise the old record could be lost, or a temporary file
  // or an empty log left behind, which the checks after the loop would show.
  for (auto result : {write_record_atomic(files_, path, sample_table(), unwritable),
                      write_snapshot_atomic(files_, path, sample_table(), unwritable),
                      testing::append_record_line(files_, log, sample_table(), unwritable)}) {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), StoreError::Kind::Json);
  }
  EXPECT_EQ(contents_of(path), "old");
  EXPECT_FALSE(std::filesystem::exists(temporary_path(path)));
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(RecordFilesTest, RecordLinesReadBackInOrder) {
  const auto log = folder_.path() / "results.jsonl";
  for (const char* name : {"first", "second"}) {
    ASSERT_TRUE(testing::append_record_line(files_, log, sample_table(), sample(name)).has_value());
  }
  auto records = read_json_lines(files_, log, sample_table()).value();
  // Stops the test here if a record is missing, since the indexing below is not checked.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "first");
  EXPECT_EQ(records[1].name, "second");
  // The indented form puts a space after the colon and the compact one does not; the sample values
  // contain no such pair themselves.
  EXPECT_EQ(contents_of(log).find(": "), std::string::npos) << "compact lines";
}

}  // namespace
}  // namespace tessaryn::persistence
