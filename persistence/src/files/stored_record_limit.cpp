/*
 * Accepts text of exactly kMaxStoredRecordBytes, and passes both sizes to the error for anything
 * longer.
 */
#include "persistence/src/files/stored_record_limit.hpp"

namespace tessaryn::persistence {

std::expected<void, StoreError> check_stored_record_size(std::string_view text) {
  if (text.size() <= kMaxStoredRecordBytes) return {};
  return std::unexpected(StoreError::too_large(text.size(), kMaxStoredRecordBytes));
}

}  // namespace tessaryn::persistence
