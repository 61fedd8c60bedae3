#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// The id of exactly 16 bytes, in the order in which the text form writes them.
inline std::expected<EntityId, std::string> entity_id_from_bytes(
    std::span<const std::uint8_t> bytes) {
  if (bytes.size() != 16) {
    return std::unexpected("UUID parsing failed: invalid length: expected 16 bytes, found " +
                           std::to_string(bytes.size()));
  }
  EntityId::Bytes copy{};
  for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = bytes[i];
  return EntityId(copy);
}

}  // namespace tessaryn::domain
