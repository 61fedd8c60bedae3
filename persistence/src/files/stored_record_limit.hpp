#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {

// The most bytes one stored record may take: the text of a school record, head file or roster
// file, the content of a snapshot, one line of a log. Writers refuse a longer record before
// they store anything, and the snapshot reader inflates no further, so everything a writer
// wrote reads back. A generated school of 150 class groups takes about 0.5 MB.
inline constexpr std::size_t kMaxStoredRecordBytes = std::size_t{16} << 20;

// TooLarge when the record's text is longer than kMaxStoredRecordBytes.
std::expected<void, StoreError> check_stored_record_size(std::string_view text);

}  // namespace tessaryn::persistence
