#pragma once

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
  // The manifest may be at most this large.
  static constexpr std::uint64_t kMaxManifestBytes = 1 << 20;
  // A package may be at most this large.
  static constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;

  struct Settings {
    UpdaterConfiguration channel;
    SemanticVersion current_version;
    // The folder an installation replaces (the one the program runs from), and the file
    // in it that every package must hold (the program).
    std::filesystem::path program_folder;
    std::string program_name;
  };

  UpdaterService(Settings settings, std::unique_ptr<HttpDownloader> downloader);

  // The offered release when it is newer than the running program, else none. The offer is
  // kept for the download.
  std::expected<std::optional<ReleaseOffer>, std::string> check();

  // Downloads the offered package and verifies it; nothing is written to disk.
  std::expected<void, std::string> download(const DownloadObserver& observer);

  // Installs the downloaded package: unpacked beside the program folder, then swapped in.
  std::expected<void, std::string> install();

 private:
  Settings settings_;
  std::unique_ptr<HttpDownloader> downloader_;
  std::mutex running_;
  // Guarded by running_.
  std::optional<ReleaseOffer> offer_;
  std::optional<std::string> verified_package_;
};

}  // namespace tessaryn::app
