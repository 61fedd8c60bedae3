/*
 * Reads the release version and the platform out of a signature's trusted comment. One pass splits
 * the text into fields keyed by what precedes the colon; the two that are needed are then looked
 * up and copied into the result. The map holds views into the caller's text, so only the copies
 * outlive the call.
 */
#include "src/platform/updater/signed_release.hpp"

#include <map>
#include <optional>

namespace tessaryn::app {
namespace {

constexpr std::string_view kComment = "the package signature's trusted comment";

bool separator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::expected<SignedRelease, std::string> parse_signed_release(std::string_view trusted_comment) {
  std::map<std::string_view, std::string_view> fields;
  std::string_view rest = trusted_comment;
  while (!rest.empty()) {
    if (separator(rest.front())) {
      rest.remove_prefix(1);
      continue;
    }
    std::size_t end = 0;
    while (end < rest.size() && !separator(rest[end])) ++end;
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end);
    // The first colon splits, so "file:a:b" has the key "file" and the value "a:b". A word without
    // a colon is skipped and may repeat.
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    // emplace does not overwrite; false means the key was there already. Refusing the repeat
    // leaves no doubt which of two versions was signed.
    if (!fields.emplace(field.substr(0, colon), field.substr(colon + 1)).second) {
      return std::unexpected(std::string(kComment) + " names \"" +
                             std::string(field.substr(0, colon)) + ":\" twice");
    }
  }
  // An empty value, as in "version:", counts as missing.
  auto field = [&fields](std::string_view key) -> std::optional<std::string_view> {
    auto found = fields.find(key);
    if (found == fields.end() || found->second.empty()) return std::nullopt;
    return found->second;
  };
  const auto version_text = field("version");
  const auto platform = field("platform");
  if (!version_text || !platform) {
    return std::unexpected(std::string(kComment) + " names no " +
                           (!version_text ? "version (\"version:\")" : "platform (\"platform:\")"));
  }
  auto version = parse_semantic_version(*version_text);
  if (!version) return std::unexpected(std::string(kComment) + " has an " + version.error());
  return SignedRelease{.version_text = std::string(*version_text),
                       .version = std::move(*version),
                       .platform = std::string(*platform)};
}

}  // namespace tessaryn::app
