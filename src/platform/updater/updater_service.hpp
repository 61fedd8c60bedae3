#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "concurrency/src/thread_safety.hpp"
#include "src/platform/shell/app_configuration.hpp"
#include "src/platform/updater/child_program.hpp"
#include "src/platform/updater/http_download.hpp"
#include "src/platform/updater/program_folder.hpp"
#include "src/platform/updater/program_installation.hpp"
#include "src/platform/updater/release_manifest.hpp"
#include "src/system/program_restart.hpp"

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
    LaunchProgram launch_program = launch_child_program;
    // How often a restart looks whether the new version has confirmed its start, how long
    // it waits for that, and how long a new version that has not may take to end once asked.
    std::chrono::milliseconds confirmation_poll = std::chrono::milliseconds(50);
    std::chrono::milliseconds confirmation_deadline = std::chrono::minutes(2);
    std::chrono::milliseconds stop_grace = std::chrono::seconds(10);
  };

  // What a start does once finish_earlier_install is done.
  enum class StartAfterInstall {
    go_on,
    // The earlier version is back in the program folder: start the program there again.
    start_again,
  };

  // How restart starts the new version an installation of this run put in place.
  enum class RestartMode {
    // As a child, waiting until it has confirmed its start (this process holds nothing the
    // new one needs: no data directory, no command at work).
    supervised,
    // In place of this process; a start of it that never confirms is put back by the next one.
    in_place,
  };

  UpdaterService(Settings settings, std::unique_ptr<HttpDownloader> downloader);

  // The offered release when it is newer than the running program, else none. The offer is
  // kept for the download; every check first drops the earlier offer and its download. The
  // first check after a version was taken back at its start answers its offer with why
  // (failed_start), once.
  std::expected<std::optional<ReleaseOffer>, std::string> check();

  // Downloads the offered package and verifies it; nothing is written to disk. The package is
  // kept only when its signature names the offered version, above the running one, and this
  // platform. A program folder that install() would refuse is refused first.
  std::expected<void, std::string> download(const DownloadObserver& observer);

  // Installs the downloaded package: unpacked beside the program folder, checked, then put in
  // its place. Only a folder of our own is replaced (see package_file_list.hpp); the one it
  // replaces is kept beside it until the new version has got through its start-up.
  std::expected<void, std::string> install();

  // Run when the program starts, before anything else: removes what an earlier try left,
  // completes (or else undoes) a move that was cut short, and takes the first start of a new
  // version into account; when an earlier start of this version never confirmed, puts the
  // earlier version back. Only what this program wrote down in the program folder's
  // installation record is touched, and nothing at all in a build without a release channel.
  // An earlier version that is not whole is not put back: the new one stays (and so the
  // answer is an error that says so, after which the start goes on).
  std::expected<StartAfterInstall, std::string> finish_earlier_install();

  // Once the program's own start-up has gone through: the new version that is starting keeps
  // its place, and the version it replaced is removed.
  std::expected<void, std::string> confirm_started();

  // Starts the program again from its folder. Answers the exit status for this process once
  // the new version an installation of this run put there has confirmed its start, else only
  // on failure. When that new version cannot start, ends before it has confirmed, or has not
  // confirmed by the deadline (it is then stopped), the earlier version is put back and
  // started instead, and its first check says why.
  std::expected<int, std::string> restart(std::span<const std::string> arguments,
                                          RestartMode mode = RestartMode::supervised);

 private:
  // Unpacks the downloaded package into `staging` and checks that it can take the program
  // folder's place.
  std::expected<void, std::string> prepare(const std::filesystem::path& staging) const
      REQUIRES(running_);
  // Nothing when an installation may replace the program folder; else why not.
  std::expected<void, std::string> check_installable() const;
  ProgramInstallation installation() const;
  // Whether the package's verified trusted comment names `offer` for this platform.
  std::expected<void, std::string> signed_for(std::string_view trusted_comment,
                                              const ReleaseOffer& offer) const;
  // Puts the earlier version back and starts it; answers why (with `failure`, what went
  // wrong with the new version) when that does not start either.
  std::string start_earlier_version(std::span<const std::string> arguments,
                                    const std::string& failure) REQUIRES(running_);

  // Set at construction and only read after.
  const Settings settings_;
  // Held by every operation for its whole run; the state below is the operations' own.
  concurrency::Mutex running_;
  const std::unique_ptr<HttpDownloader> downloader_ PT_GUARDED_BY(running_);
  std::optional<ReleaseOffer> offer_ GUARDED_BY(running_);
  std::optional<std::string> verified_package_ GUARDED_BY(running_);
  // The program folder holds a new version that has not started yet, and the one it replaced
  // is kept.
  bool installed_ GUARDED_BY(running_) = false;
  // This run is the first start of the new version in this record; its start-up is not done.
  std::optional<InstallRecord> starting_ GUARDED_BY(running_);
  // Held from then until it is: another start then leaves the folder alone.
  std::optional<ProgramFolderLock> starting_lock_ GUARDED_BY(running_);
  // The version taken back before this start, with why, until a check has told of it.
  std::optional<InstallRecord> failed_start_ GUARDED_BY(running_);
};

}  // namespace tessaryn::app
