/*
 * Checks that the size limit on stored records holds equally for plain files, gzip files and log
 * lines. Each writer is paired with the reader for its format, and one loop runs the same steps
 * for every pair. A record of exactly the limit must come back whole, and one a byte longer must
 * be refused without leaving a file behind.
 */
#include "persistence/src/files/stored_record_limit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "persistence/src/files/atomic_file.hpp"
#include "persistence/src/files/log_file.hpp"
#include "persistence/src/files/text_file.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

// A JSON value of exactly `size` bytes.
std::string json_text_of_size(std::size_t size) { return '"' + std::string(size - 2, 'x') + '"'; }

// Every writer stores a record of exactly the limit, which its reader gives back whole, and
// refuses one byte more before it touches the file.
TEST(StoredRecordLimit, EveryWriterStoresUpToTheLimitAndRefusesOneByteMore) {
  testing::TemporaryFolder folder;
  PosixFileSystem files;
  using Text = std::expected<std::string, StoreError>;
  struct Writer {
    std::string name;
    std::function<std::expected<void, StoreError>(const std::filesystem::path&, std::string_view)>
        write;
    std::function<Text(const std::filesystem::path&)> read;
  };
  // Flattens the readers' nested result into one text. A missing file becomes a marker that cannot
  // equal the record, so it fails the comparison instead of passing unnoticed.
  const auto whole = [](auto text) -> Text {
    if (!text) return std::unexpected(text.error());
    return text->value_or("(missing)");
  };
  const std::vector<Writer> writers = {
      {"file (current record, head, roster)",
       [&](const auto& path, std::string_view text) {
         return replace_file_atomic(files, path, text);
       },
       [&](const auto& path) { return whole(read_text_file(files, path)); }},
      {"gzip file (snapshot)",
       [&](const auto& path, std::string_view text) {
         return replace_file_atomic_gzip(files, path, text);
       },
       [&](const auto& path) { return whole(read_gzip_text_file(files, path)); }},
      {"log line (event, edit, run)",
       [&](const auto& path, std::string_view text) { return append_json_line(files, path, text); },
       [&](const auto& path) -> Text {
         // A line end is taken off before the comparison, so the limit is measured on the record's
         // own text without the newline.
         auto log = read_log(files, path);
         if (!log) return std::unexpected(log.error());
         std::string line(log->usable());
         if (line.ends_with('\n')) line.pop_back();
         return line;
       }},
  };
  // With a limit of 16777216 this is 16777214 letters between two quotes; the next text has one
  // letter more.
  const std::string at_limit = json_text_of_size(kMaxStoredRecordBytes);
  const std::string beyond = json_text_of_size(kMaxStoredRecordBytes + 1);
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    const auto path = folder.path() / "record";
    ASSERT_TRUE(writer.write(path, at_limit).has_value());
    const Text back = writer.read(path);
    ASSERT_TRUE(back.has_value()) << back.error().message();
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 16 MiB; the size is
    // reported instead.
    EXPECT_TRUE(*back == at_limit) << "read back " << back->size() << " bytes";

    // The writers share one path. Without this removal the existence check below would find the
    // accepted record.
    std::filesystem::remove(path);
    const auto refused = writer.write(path, beyond);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), StoreError::Kind::TooLarge);
    EXPECT_EQ(refused.error().message(),
              "a stored record may take at most 16777216 bytes; this one would take 16777217");
    EXPECT_FALSE(std::filesystem::exists(path));
    // The temporary file must be absent too, so a refused write leaves nothing to tidy up.
    EXPECT_FALSE(std::filesystem::exists(temporary_path(path)));
  }
}

}  // namespace
}  // namespace tessaryn::persistence
