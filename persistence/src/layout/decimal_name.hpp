#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaryn::persistence {

// The number a file name stem spells in canonical decimal: digits only, no sign, no leading
// zero (except "0" itself), fitting in 64 bits. Anything else is no number, so that exactly one
// name stands for each version.
std::optional<std::uint64_t> parse_canonical_decimal(std::string_view text);

}  // namespace tessaryn::persistence
