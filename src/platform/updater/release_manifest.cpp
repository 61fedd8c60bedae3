/*
 * Turns the text of a release manifest into a ReleaseOffer for one platform, or into an error
 * sentence. It works from the outside in: the JSON document, the version, the platform's package
 * object, then that object's members, stopping at the first required part that does not fit. Notes
 * and date are lenient and merely go absent, while a size that is present has to be well formed.
 * No state is kept between calls.
 */
#include "src/platform/updater/release_manifest.hpp"

#include "json/src/parser.hpp"

namespace tessaryn::app {
namespace {

// An empty string is refused like a missing member or one of another type, so a caller that gets a
// value need not test it for emptiness.
std::expected<std::string, std::string> string_member(const json::Value& object,
                                                      std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr || value->kind() != json::Kind::string || value->as_string().empty()) {
    return std::unexpected("the release manifest has no \"" + std::string(key) + "\"");
  }
  return value->as_string();
}

// A member of another type counts as absent, not as an error; an empty string passes through,
// unlike in string_member.
std::optional<std::string> optional_text(const json::Value& object, std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr || value->kind() != json::Kind::string) return std::nullopt;
  return value->as_string();
}

}  // namespace

std::string_view update_platform_key() {
#if defined(__linux__) && defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
  return "linux-aarch64";
#else
  return "unknown";
#endif
}

std::expected<ReleaseOffer, std::string> parse_release_manifest(std::string_view text,
                                                                std::string_view platform) {
  auto manifest = json::parse(text);
  if (!manifest) {
    return std::unexpected("the release manifest is not valid JSON: " + manifest.error().message);
  }
  if (manifest->kind() != json::Kind::object) {
    return std::unexpected(std::string("the release manifest is not a JSON object"));
  }
  auto version_text = string_member(*manifest, "version");
  if (!version_text) return std::unexpected(version_text.error());
  std::string_view bare = *version_text;
  // Only one "v" goes: "v2.3.0" becomes "2.3.0", but "vv2.3.0" reaches the version parser as
  // "v2.3.0".
  if (bare.starts_with('v')) bare.remove_prefix(1);
  auto version = parse_semantic_version(bare);
  if (!version) return std::unexpected("the release manifest's " + version.error());

  const json::Value* platforms = manifest->find("platforms");
  // Testing the kind before the lookup folds a missing "platforms", one that is not an object and
  // an unlisted platform into the one message below.
  const json::Value* package = platforms != nullptr && platforms->kind() == json::Kind::object
                                   ? platforms->find(platform)
                                   : nullptr;
  if (package == nullptr || package->kind() != json::Kind::object) {
    return std::unexpected("the release manifest has no package for " + std::string(platform));
  }
  auto url = string_member(*package, "url");
  if (!url) return std::unexpected(url.error());
  auto signature = string_member(*package, "signature");
  if (!signature) return std::unexpected(signature.error());
  std::optional<std::uint64_t> size;
  if (const json::Value* announced = package->find("size"); announced != nullptr) {
    // A size written as a string, such as "31457280", fails the whole manifest. Zero passes here
    // and is refused by UpdaterService::download.
    if (announced->kind() != json::Kind::unsigned_integer) {
      return std::unexpected(std::string("the release manifest's \"size\" is not a byte count"));
    }
    size = announced->as_unsigned();
  }
  return ReleaseOffer{.version_text = std::string(bare),
                      .version = std::move(*version),
                      .notes = optional_text(*manifest, "notes"),
                      .date = optional_text(*manifest, "pub_date"),
                      .package_url = std::move(*url),
                      .signature = std::move(*signature),
                      .package_size = size};
}

}  // namespace tessaryn::app
