#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "src/platform/shell/semantic_version.hpp"

namespace tessaryn::app {

// The release the manifest offers for this platform.
//
// The manifest ("latest.json"):
//   {"version": "2.3.0", "notes": "...", "pub_date": "2026-01-05T10:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://.../tessaryn.tar.gz",
//                                   "signature": "<minisign signature, or its base64>",
//                                   "size": 31457280}}}
// "notes", "pub_date" and "size" (the package's bytes) may be absent; a leading "v" of the
// version is allowed. Nothing here is signed: the package's signature says what it holds.
struct ReleaseOffer {
  std::string version_text;
  SemanticVersion version;
  std::optional<std::string> notes{};
  std::optional<std::string> date{};
  std::string package_url;
  std::string signature;
  std::optional<std::uint64_t> package_size{};
  // Not the manifest's: set by the updater when this version did not get through its
  // start-up last time, with why.
  std::optional<std::string> failed_start{};
};

std::expected<ReleaseOffer, std::string> parse_release_manifest(std::string_view text,
                                                                std::string_view platform);

// The manifest's key for the packages of the platform this program was built for.
std::string_view update_platform_key();

}  // namespace tessaryn::app
