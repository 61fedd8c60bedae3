#include "persistence/src/files/atomic_file.hpp"

#include "persistence/src/files/gzip.hpp"

namespace tessaryn::persistence {

std::filesystem::path temporary_path(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

std::expected<void, StoreError> replace_file_atomic(FileSystem& files,
                                                    const std::filesystem::path& target,
                                                    std::string_view bytes) {
  const std::filesystem::path temporary = temporary_path(target);
  if (auto written = files.write_file(temporary, bytes); !written) return written;
  return files.rename_replacing(temporary, target);
}

std::expected<void, StoreError> replace_file_atomic_gzip(FileSystem& files,
                                                         const std::filesystem::path& target,
                                                         std::string_view bytes) {
  auto compressed = gzip_compress(bytes);
  if (!compressed) return std::unexpected(compressed.error());
  return replace_file_atomic(files, target, *compressed);
}

}  // namespace tessaryn::persistence
