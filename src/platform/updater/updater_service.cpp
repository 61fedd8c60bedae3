#include "src/platform/updater/updater_service.hpp"

#include <unistd.h>

#include <system_error>

#include "src/platform/updater/minisign.hpp"
#include "src/platform/updater/package_archive.hpp"
#include "src/platform/updater/package_file_list.hpp"
#include "src/platform/updater/program_folder.hpp"
#include "src/platform/updater/signed_release.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotConfigured =
    "updates are not available: this build has no release endpoint and key";

bool present(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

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
    if (*offer_->package_size == 0) {
      return std::unexpected(
          std::string("the update was refused: the manifest announces an empty package"));
    }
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
  const fs::path& folder = settings_.program_folder;
  const std::string& program = settings_.program_name;
  if (auto writable = check_folder_replaceable(folder); !writable) return writable;
  if (auto own = check_listed_folder(folder); !own) {
    return std::unexpected("the update cannot be installed: " + folder.string() +
                           " is not a folder of Tessaryn's own: it " + own.error() +
                           "; install the new version by hand");
  }
  if (present(incoming_folder_of(folder))) {
    return std::unexpected(std::string(
        "the update cannot be installed: an earlier installation was cut short; start Tessaryn "
        "again to finish it"));
  }
  auto staging = make_sibling_folder(folder, "update");
  if (!staging) return std::unexpected(staging.error());
  auto discard = [&staging] {
    std::error_code ignored;
    fs::remove_all(*staging, ignored);
  };
  auto ready = prepare(*staging);
  if (!ready) {
    discard();
    return ready;
  }
  // What an earlier installation replaced: the program it put there has started since.
  std::error_code error;
  fs::remove_all(previous_folder_of(folder), error);
  if (error) {
    discard();
    return std::unexpected("the update cannot be installed: cannot remove " +
                           previous_folder_of(folder).string() + ": " + error.message());
  }
  if (auto replaced = replace_folder(folder, *staging, program, settings_.folder_moves);
      !replaced) {
    discard();
    return std::unexpected("the update could not be put in place: " + replaced.error());
  }
  installed_ = true;
  verified_package_.reset();
  offer_.reset();
  return {};
}

std::expected<void, std::string> UpdaterService::prepare(const fs::path& staging) const {
  if (auto unpacked = unpack_package(*verified_package_, staging); !unpacked) return unpacked;
  if (auto listed = check_listed_folder(staging); !listed) {
    return std::unexpected("the update package was refused: it " + listed.error());
  }
  const fs::path program = staging / settings_.program_name;
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(program, error))) {
    return std::unexpected("the update package holds no " + settings_.program_name);
  }
  if (::access(program.c_str(), X_OK) != 0) {
    return std::unexpected("the update package's " + settings_.program_name +
                           " is not an executable program");
  }
  // The new program is on the device before it takes the old one's place.
  return flush_folder_tree(staging);
}

std::expected<void, std::string> UpdaterService::finish_earlier_install() {
  std::lock_guard lock(running_);
  const fs::path& folder = settings_.program_folder;
  // Beside a folder of our own only; while a move waits for its list, the folder has none.
  if (!check_listed_folder(folder) && !present(incoming_folder_of(folder) / kPackageFileList)) {
    return {};
  }
  auto finished =
      finish_interrupted_replacement(folder, settings_.program_name, settings_.folder_moves);
  if (!finished) {
    return std::unexpected("an installation that was cut short could not be finished: " +
                           finished.error());
  }
  if (*finished) {
    // This run's program is still the old one: the new one starts next time.
    installed_ = true;
    return {};
  }
  std::error_code error;
  fs::remove_all(previous_folder_of(folder), error);
  if (error) {
    return std::unexpected("cannot remove the earlier version at " +
                           previous_folder_of(folder).string() + ": " + error.message());
  }
  return {};
}

std::string UpdaterService::restart(std::span<const std::string> arguments) {
  const fs::path& folder = settings_.program_folder;
  const fs::path program = folder / settings_.program_name;
  // An operation still at work keeps its lock: then nothing is taken back.
  std::unique_lock lock(running_, std::try_to_lock);
  const std::string failure = settings_.start_program(program, arguments);
  if (!lock.owns_lock() || !installed_) return failure;
  auto restored = replace_folder(folder, previous_folder_of(folder), settings_.program_name,
                                 settings_.folder_moves);
  if (!restored) return failure + "; the earlier version could not be put back: " + restored.error();
  installed_ = false;
  return failure + "; the earlier version is back in place, but " +
         settings_.start_program(program, arguments);
}

}  // namespace tessaryn::app
