#include "src/platform/updater/updater_service.hpp"

#include <system_error>

#include "src/platform/updater/minisign.hpp"
#include "src/platform/updater/package_archive.hpp"
#include "src/platform/updater/program_folder.hpp"
#include "src/platform/updater/signed_release.hpp"

namespace tessaryn::app {
namespace {

constexpr std::string_view kNotConfigured =
    "updates are not available: this build has no release endpoint and key";

}  // namespace

UpdaterService::UpdaterService(Settings settings, std::unique_ptr<HttpDownloader> downloader)
    : settings_(std::move(settings)), downloader_(std::move(downloader)) {}

std::expected<std::optional<ReleaseOffer>, std::string> UpdaterService::check() {
  std::lock_guard lock(running_);
  offer_.reset();
  verified_package_.reset();
  if (!settings_.channel.configured()) return std::unexpected(std::string(kNotConfigured));
  auto key = parse_minisign_public_key(settings_.channel.public_key);
  if (!key) return std::unexpected(key.error());
  auto manifest = downloader_->get(std::string(settings_.channel.endpoint),
                                   settings_.limits.manifest, {});
  if (!manifest) return std::unexpected(manifest.error());
  auto offer = parse_release_manifest(*manifest, update_platform_key());
  if (!offer) return std::unexpected(offer.error());
  if (offer->version <= settings_.current_version) return std::nullopt;
  offer_ = *offer;
  return std::move(*offer);
}

std::expected<void, std::string> UpdaterService::download(const DownloadObserver& observer) {
  std::lock_guard lock(running_);
  if (!offer_) return std::unexpected(std::string("no update is on offer; check for one first"));
  auto key = parse_minisign_public_key(settings_.channel.public_key);
  if (!key) return std::unexpected(key.error());
  DownloadLimits limits = settings_.limits.package;
  if (offer_->package_size) {
    if (*offer_->package_size > limits.max_bytes) {
      return std::unexpected("the update was refused: the manifest announces a package of " +
                             std::to_string(*offer_->package_size) + " bytes, more than the " +
                             std::to_string(limits.max_bytes) + " allowed");
    }
    limits.max_bytes = *offer_->package_size;
  }
  auto package = downloader_->get(offer_->package_url, limits, observer);
  if (!package) return std::unexpected(package.error());
  auto comment = verify_minisign(*key, offer_->signature, *package);
  if (!comment) return std::unexpected("the update was refused: " + comment.error());
  auto vouched = signed_for(*comment, *offer_);
  if (!vouched) return std::unexpected("the update was refused: " + vouched.error());
  verified_package_ = std::move(*package);
  return {};
}

std::expected<void, std::string> UpdaterService::signed_for(std::string_view trusted_comment,
                                                            const ReleaseOffer& offer) const {
  auto release = parse_signed_release(trusted_comment);
  if (!release) return std::unexpected(release.error());
  if (release->version != offer.version) {
    return std::unexpected("its signature is for version " + release->version_text +
                           ", not the offered " + offer.version_text);
  }
  if (release->platform != update_platform_key()) {
    return std::unexpected("its signature is for " + release->platform + ", not " +
                           std::string(update_platform_key()));
  }
  // The offer is newer than the running program (check), so the signed version is too.
  return {};
}

std::expected<void, std::string> UpdaterService::install() {
  std::lock_guard lock(running_);
  if (!verified_package_) {
    return std::unexpected(std::string("no update has been downloaded; download it first"));
  }
  const std::filesystem::path& folder = settings_.program_folder;
  if (auto writable = check_folder_replaceable(folder); !writable) return writable;
  auto staging = make_sibling_folder(folder, "update");
  if (!staging) return std::unexpected(staging.error());
  auto discard = [&staging] {
    std::error_code ignored;
    std::filesystem::remove_all(*staging, ignored);
  };
  if (auto unpacked = unpack_package(*verified_package_, *staging); !unpacked) {
    discard();
    return unpacked;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(*staging / settings_.program_name, error)) {
    discard();
    return std::unexpected("the update package holds no " + settings_.program_name);
  }
  // The new program is on the device before it takes the old one's place.
  if (auto flushed = flush_folder_tree(*staging); !flushed) {
    discard();
    return flushed;
  }
  if (auto swapped = swap_folders(folder, *staging); !swapped) {
    discard();
    return swapped;
  }
  // The staging folder now holds the old program.
  discard();
  verified_package_.reset();
  offer_.reset();
  return {};
}

}  // namespace tessaryn::app
