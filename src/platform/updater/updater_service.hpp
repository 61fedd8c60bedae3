#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "src/platform/shell/app_configuration.hpp"
#include "src/platform/updater/http_download.hpp"
#include "src/platform/updater/release_manifest.hpp"

namespace tessaryn::app {

// The application updater: asks the release manifest for a newer version, downloads its
// package and verifies its signature, and installs it into the program's folder. One
// operation runs at a time; each may be called from any thread and blocks until it is done.
class UpdaterService {
 public:
  // How much the manifest and the package may take; the lock is held no longer.
  struct Limits {
    DownloadLimits manifest{.max_bytes = std::uint64_t{1} << 20,
                            .deadline = std::chrono::minutes(1)};
    DownloadLimits package{.max_bytes = std::uint64_t{1} << 30,
                           .deadline = std::chrono::minutes(30)};
  };

  struct Settings {
    UpdaterConfiguration channel;
    SemanticVersion current_version;
    // The folder an installation replaces (the one the program runs from), and the file
    // in it that every package must hold (the program).
    std::filesystem::path program_folder;
    std::string program_name;
    Limits limits{};
  };

  UpdaterService(Settings settings, std::unique_ptr<HttpDownloader> downloader);

  // The offered release when it is newer than the running program, else none. The offer is
  // kept for the download; every check first drops the earlier offer and its download.
  std::expected<std::optional<ReleaseOffer>, std::string> check();

  // Downloads the offered package and verifies it; nothing is written to disk. The package is
  // kept only when its signature names the offered version, above the running one, and this
  // platform.
  std::expected<void, std::string> download(const DownloadObserver& observer);

  // Installs the downloaded package: unpacked beside the program folder, then swapped in.
  std::expected<void, std::string> install();

 private:
  // Whether the package's verified trusted comment names `offer` for this platform.
  std::expected<void, std::string> signed_for(std::string_view trusted_comment,
                                              const ReleaseOffer& offer) const;

  Settings settings_;
  std::unique_ptr<HttpDownloader> downloader_;
  std::mutex running_;
  // Guarded by running_.
  std::optional<ReleaseOffer> offer_;
  std::optional<std::string> verified_package_;
};

}  // namespace tessaryn::app
