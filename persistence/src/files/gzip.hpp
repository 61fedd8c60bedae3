#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {

// One gzip member (deflate level 6) whose header carries no file name, comment or extra field.
std::expected<std::string, StoreError> gzip_compress(std::string_view bytes);

// The content of exactly one gzip member; damaged, cut-off or trailing data is Io.
std::expected<std::string, StoreError> gzip_decompress(std::string_view bytes);

}  // namespace tessaryn::persistence
