#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/files/stored_record_limit.hpp"

namespace tessaryn::persistence {

// One gzip member (deflate level 6) whose header carries no file name, comment or extra field.
std::expected<std::string, StoreError> gzip_compress(std::string_view bytes);

// The most bytes that gzip_compress makes of `content_size` bytes, whatever they are.
std::size_t gzip_member_bound(std::size_t content_size);

// The content of exactly one gzip member; damaged, cut-off or trailing data, or content beyond
// `limit` bytes, is Io. The content is inflated piece by piece into a buffer that never grows
// beyond the limit, so a member that inflates without end costs at most that much memory.
std::expected<std::string, StoreError> gzip_decompress(std::string_view bytes,
                                                       std::size_t limit = kMaxStoredRecordBytes);

}  // namespace tessaryn::persistence
