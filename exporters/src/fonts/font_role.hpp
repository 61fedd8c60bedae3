#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessaryn::exporters {

// The three fonts of the documents, by role.
enum class FontRole : std::uint8_t { regular = 0, semibold = 1, mono = 2 };

inline constexpr std::array<FontRole, 3> kFontRoles = {FontRole::regular, FontRole::semibold,
                                                       FontRole::mono};

constexpr std::size_t index_of(FontRole role) { return static_cast<std::size_t>(role); }

}  // namespace tessaryn::exporters
