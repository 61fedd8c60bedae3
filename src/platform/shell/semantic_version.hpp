#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace tessaryn::app {

// A version as Semantic Versioning 2.0.0 writes it: MAJOR.MINOR.PATCH, an optional pre-release
// ("-rc.1") and optional build metadata ("+build.7"), which is checked and then ignored. A
// pre-release sorts before its release.
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
  friend std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
};

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);

}  // namespace tessaryn::app
