#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {

// One gzip member (deflate level 6) whose header carries no file name, comment or extra field.
std::expected<std::string, StoreError> gzip_compress(std::string_view bytes);

// How far a gzip member may inflate: 256 times its compressed size and 64 KiB more, at most
// 1 GiB. A school record compresses some 5 to 20 times; a member that inflates beyond this is
// taken for damaged, before its content is held in memory.
std::size_t gzip_inflate_limit(std::size_t compressed_size);

// The content of exactly one gzip member; damaged, cut-off or trailing data, or content beyond
// `limit` bytes, is Io.
std::expected<std::string, StoreError> gzip_decompress(std::string_view bytes, std::size_t limit);
// With the limit for its size.
std::expected<std::string, StoreError> gzip_decompress(std::string_view bytes);

}  // namespace tessaryn::persistence
