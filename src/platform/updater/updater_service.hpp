#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "src/platform/program_restart.hpp"
#include "src/platform/shell/app_configuration.hpp"
#include "src/platform/updater/http_download.hpp"
#include "src/platform/updater/program_folder.hpp"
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

  // Replaces this process with the program started on the arguments; answers only on failure.
  using StartProgram = std::function<std::string(const std::filesystem::path& program,
                                                 std::span<const std::string> arguments)>;

  struct Settings {
    UpdaterConfiguration channel;
    SemanticVersion current_version;
    // The folder an installation replaces (the one the program runs from), and the file
    // in it that every package must hold (the program).
    std::filesystem::path program_folder;
    std::string program_name;
    Limits limits{};
    FolderMoves folder_moves = system_folder_moves();
    StartProgram start_program = restart_program;
  };

  UpdaterService(Settings settings, std::unique_ptr<HttpDownloader> downloader);

  // The offered release when it is newer than the running program, else none. The offer is
  // kept for the download; every check first drops the earlier offer and its download.
  std::expected<std::optional<ReleaseOffer>, std::string> check();

  // Downloads the offered package and verifies it; nothing is written to disk. The package is
  // kept only when its signature names the offered version, above the running one, and this
  // platform.
  std::expected<void, std::string> download(const DownloadObserver& observer);

  // Installs the downloaded package: unpacked beside the program folder, checked, then put in
  // its place. Only a folder of our own is replaced (see package_file_list.hpp); the one it
  // replaces is kept beside it until the new program has started.
  std::expected<void, std::string> install();

  // Run once when the program starts: completes an installation that was cut short, and
  // removes the folder an earlier installation replaced (its program has now started).
  std::expected<void, std::string> finish_earlier_install();

  // Starts the program again from its folder; answers only on failure. When the program an
  // installation of this run put there cannot start, the folder it replaced is put back and
  // started instead.
  std::string restart(std::span<const std::string> arguments);

 private:
  // Unpacks the downloaded package into `staging` and checks that it can take the program
  // folder's place.
  std::expected<void, std::string> prepare(const std::filesystem::path& staging) const;
  // Whether the package's verified trusted comment names `offer` for this platform.
  std::expected<void, std::string> signed_for(std::string_view trusted_comment,
                                              const ReleaseOffer& offer) const;

  Settings settings_;
  std::unique_ptr<HttpDownloader> downloader_;
  std::mutex running_;
  // Guarded by running_.
  std::optional<ReleaseOffer> offer_;
  std::optional<std::string> verified_package_;
  // The program folder holds a new program and the one it replaced is kept.
  bool installed_ = false;
};

}  // namespace tessaryn::app
