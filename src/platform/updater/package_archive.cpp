/*
 * Unpacks a gzip-compressed tar archive from memory to disk with libarchive, one entry at a time.
 * Each header is checked for kind, path and running size before anything is written for it, then
 * its path is rewritten to lie below the target and its data copied block by block. The first
 * problem ends the work with an error, and what was unpacked until then stays in the target for
 * the caller to deal with.
 */
#include "src/platform/updater/package_archive.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace tessaryn::app {
namespace {

// The shift is done on a 64-bit value, since 4 << 30 (4294967296) does not fit a 32-bit int.
constexpr la_int64_t kMaxUnpackedBytes = la_int64_t{4} << 30;
constexpr int kMaxEntries = 100000;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

// Looks at the text of the path alone and expects it normalised: "a/../b" arrives as "b" and
// passes, "a/../../b" arrives as "../b" and is refused.
bool stays_inside(const std::filesystem::path& path) {
  if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

// `from` must be the archive whose call just failed, reader or writer, because each keeps its own
// error text.
std::string failure(archive* from, std::string_view what) {
  const char* reason = archive_error_string(from);
  return "the update package is damaged (" + std::string(what) +
         "): " + (reason != nullptr ? reason : "unknown error");
}

}  // namespace

std::expected<void, std::string> unpack_package(std::string_view package,
                                                const std::filesystem::path& target) {
  Reader reader(archive_read_new(), archive_read_free);
  Writer writer(archive_write_disk_new(), archive_write_free);
  if (!reader || !writer) return std::unexpected(std::string("the package cannot be unpacked"));
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  // The flags also refuse to write through symbolic links or over existing files. The check for
  // ".." sees the full destination, so `target` itself must not contain one.
  archive_write_disk_set_options(
      writer.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                        ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);
  if (archive_read_open_memory(reader.get(), package.data(), package.size()) != ARCHIVE_OK) {
    return std::unexpected(failure(reader.get(), "open"));
  }
  la_int64_t unpacked = 0;
  int entries = 0;
  archive_entry* entry = nullptr;
  while (true) {
    const int next = archive_read_next_header(reader.get(), &entry);
    if (next == ARCHIVE_EOF) break;
    // Warnings end the unpacking too, as any result but ARCHIVE_OK does.
    if (next != ARCHIVE_OK) return std::unexpected(failure(reader.get(), "header"));
    if (++entries > kMaxEntries)
      return std::unexpected(std::string("the package has too many files"));
    const char* name = archive_entry_pathname(entry);
    std::filesystem::path relative =
        std::filesystem::path(name != nullptr ? name : "").lexically_normal();
    // The archive's own top folder, "./", normalises to "." and is the target, which exists
    // already.
    if (relative == ".") continue;
    const auto type = archive_entry_filetype(entry);
    // A hard link has to be asked for separately, because its entry can carry the type of a
    // regular file.
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) != nullptr ||
        !stays_inside(relative)) {
      return std::unexpected("the update package holds an entry it may not hold: " +
                             std::string(name != nullptr ? name : ""));
    }
    // Adds the size the header declares, so the limit applies before the entry's data is written;
    // exactly 4 GiB still passes.
    unpacked += archive_entry_size(entry);
    if (unpacked > kMaxUnpackedBytes) {
      return std::unexpected(std::string("the update package unpacks to more than 4 GiB"));
    }
    const std::string destination = (target / relative).string();
    archive_entry_set_pathname(entry, destination.c_str());
    // Owners stay the installing user's; only the permission bits come from the package, and
    // a folder stays the owner's to change (a read-only one could not be moved or removed).
    archive_entry_set_perm(entry,
                           (archive_entry_perm(entry) & 0755) | (type == AE_IFDIR ? 0700 : 0));
    // By now a file's mode 04777 has become 0755, and a folder's 0555 has become 0755 as well.
    if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
      return std::unexpected(failure(writer.get(), destination));
    }
    if (type == AE_IFREG) {
      const void* block = nullptr;
      std::size_t size = 0;
      la_int64_t offset = 0;
      int read = ARCHIVE_OK;
      while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
        if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) {
          return std::unexpected(failure(writer.get(), destination));
        }
      }
      // ARCHIVE_EOF is the one good end of the data; a truncated archive ends the loop with
      // another result.
      if (read != ARCHIVE_EOF) return std::unexpected(failure(reader.get(), destination));
    }
    if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
      return std::unexpected(failure(writer.get(), destination));
    }
  }
  // Closing applies the folder permissions and times that libarchive puts off until all entries
  // are written, so its result counts as well.
  if (archive_write_close(writer.get()) != ARCHIVE_OK) {
    return std::unexpected(failure(writer.get(), "close"));
  }
  return {};
}

}  // namespace tessaryn::app
