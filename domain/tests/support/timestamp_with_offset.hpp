#pragma once

#include <cstdint>
#include <optional>

#include "domain/src/values/timestamp.hpp"

namespace tessaryn::domain {

// The same instant in another offset; none when out of range.
inline std::optional<Timestamp> with_offset(const Timestamp& time, std::int32_t offset_seconds) {
  return Timestamp::from_unix(time.unix_seconds(), time.nanosecond(), offset_seconds);
}

}  // namespace tessaryn::domain
