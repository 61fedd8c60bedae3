#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "src/platform/shell/semantic_version.hpp"

namespace tessaryn::app {

// What a package's signature vouches for: the release and the platform the package is for, read
// from the minisign trusted comment, "key:value" fields separated by blanks or tabs. Other
// fields (minisign's own "timestamp:" and "file:") are allowed and ignored; each field at most
// once. Signed with
//   minisign -Sm tessaryn-2.3.0-linux-x86_64.tar.gz -t "version:2.3.0 platform:linux-x86_64"
struct SignedRelease {
  std::string version_text;
  SemanticVersion version;
  std::string platform;
};

std::expected<SignedRelease, std::string> parse_signed_release(std::string_view trusted_comment);

}  // namespace tessaryn::app
