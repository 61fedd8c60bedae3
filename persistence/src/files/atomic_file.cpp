#include "persistence/src/files/atomic_file.hpp"

#include "persistence/src/files/gzip.hpp"
#include "persistence/src/files/stored_record_limit.hpp"

namespace tessaryn::persistence {
namespace {

std::expected<void, StoreError> write_beside_and_rename(FileSystem& files,
                                                        const std::filesystem::path& target,
                                                        std::string_view bytes) {
  const std::filesystem::path temporary = temporary_path(target);
  auto replaced = files.write_file(temporary, bytes);
  if (replaced) replaced = files.rename_replacing(temporary, target);
  // What a failed write left (on a full disk, the space it took) goes at once; a crash may still
  // leave it, and the next write truncates it.
  if (!replaced) (void)files.remove_file(temporary);
  return replaced;
}

}  // namespace

std::filesystem::path temporary_path(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

std::expected<void, StoreError> replace_file_atomic(FileSystem& files,
                                                    const std::filesystem::path& target,
                                                    std::string_view bytes) {
  if (auto fits = check_stored_record_size(bytes); !fits) return fits;
  return write_beside_and_rename(files, target, bytes);
}

std::expected<void, StoreError> replace_file_atomic_gzip(FileSystem& files,
                                                         const std::filesystem::path& target,
                                                         std::string_view bytes) {
  if (auto fits = check_stored_record_size(bytes); !fits) return fits;
  auto compressed = gzip_compress(bytes);
  if (!compressed) return std::unexpected(compressed.error());
  // Incompressible content comes out a little longer than it went in.
  return write_beside_and_rename(files, target, *compressed);
}

}  // namespace tessaryn::persistence
