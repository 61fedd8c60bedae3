/*
 * Takes an update from the manifest to a program that has shown it can start. check() leaves an
 * offer, download() adds the verified package in memory, install() puts it in the program folder,
 * and restart() starts the result; they hand over through members guarded by running_. The rest
 * spans processes: the new program calls finish_earlier_install() and then confirm_started(),
 * while a supervising old one watches the installation record on disk for that. Whichever side
 * finds that the start failed puts the earlier version back with the help of the same record.
 */
#include "src/platform/updater/updater_service.hpp"

#include <openssl/evp.h>

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "src/platform/updater/minisign.hpp"
#include "src/platform/updater/package_archive.hpp"
#include "src/platform/updater/package_file_list.hpp"
#include "src/platform/updater/path_checks.hpp"
#include "src/platform/updater/program_folder.hpp"
#include "src/platform/updater/signed_release.hpp"
#include "src/platform/updater/whole_version.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotConfigured =
    "updates are not available: this build has no release endpoint and key";

// What a start or an installation answers when the folder's record cannot be used.
std::string record_not_used(const fs::path& folder, const std::string& why) {
  return "the installation record in " + folder.string() + " is not used: " + why;
}

// Whole seconds print as seconds, the rest as milliseconds: 120000 ms gives "120 s", 1500 ms gives
// "1500 ms".
std::string duration_text(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " s";
  return std::to_string(duration.count()) + " ms";
}

// "sha256:" and the hexadecimal digest of `bytes`.
std::string package_digest(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string text = "sha256:";
  constexpr std::string_view kHex = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte comes first: 0xa7 becomes "a7".
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

// Both stages mean that the new version has not confirmed: installed before its first start,
// started once that start has been marked. restart() takes the end of this state for the
// confirmation.
bool waits_for_start(const InstallRecord& record) {
  return record.stage == InstallRecord::Stage::installed ||
         record.stage == InstallRecord::Stage::started;
}

}  // namespace

UpdaterService::UpdaterService(Settings settings, std::unique_ptr<HttpDownloader> downloader)
    : settings_(std::move(settings)), downloader_(std::move(downloader)) {}

std::expected<std::optional<ReleaseOffer>, std::string> UpdaterService::check() {
  concurrency::MutexLock lock(running_);
  // Comes before every early return, so after a failed check download() and install() find nothing
  // to act on.
  offer_.reset();
  verified_package_.reset();
  if (!settings_.channel.configured()) return std::unexpected(std::string(kNotConfigured));
  // Only download() uses the key; parsing it here ends a check with an unusable key before any
  // request is made.
  auto key = parse_minisign_public_key(settings_.channel.public_key);
  if (!key) return std::unexpected(key.error());
  auto manifest =
      downloader_->get(std::string(settings_.channel.endpoint), settings_.limits.manifest, {});
  if (!manifest) return std::unexpected(manifest.error());
  auto offer = parse_release_manifest(*manifest, update_platform_key());
  if (!offer) return std::unexpected(offer.error());
  // Told once; a newer offer, or none, makes it moot.
  const std::optional<InstallRecord> failed = std::exchange(failed_start_, std::nullopt);
  // An equal version is no update, and a manifest that names an older release never leads to a
  // downgrade.
  if (offer->version <= settings_.current_version) return std::nullopt;
  // The reason is attached only when the offer is that very version: after 2.3.0 failed, an offer
  // of 2.3.1 comes without it. The record was taken out only once the manifest had been read, so a
  // check that fails earlier leaves it for the next one.
  if (failed && parse_semantic_version(failed->version) == offer->version) {
    offer->failed_start = failed->failure;
  }
  offer_ = *offer;
  return std::move(*offer);
}

std::expected<void, std::string> UpdaterService::download(const DownloadObserver& observer) {
  concurrency::MutexLock lock(running_);
  if (!offer_) return std::unexpected(std::string("no update is on offer; check for one first"));
  auto key = parse_minisign_public_key(settings_.channel.public_key);
  if (!key) return std::unexpected(key.error());
  // install() asks the same again. Here it spares a download that could not be used; there it
  // covers what happened to the folder in between.
  if (auto installable = check_installable(); !installable) return installable;
  DownloadLimits limits = settings_.limits.package;
  if (offer_->package_size) {
    // Tested apart because zero would pass the comparison below and become the limit.
    if (*offer_->package_size == 0) {
      return std::unexpected(
          std::string("the update was refused: the manifest announces an empty package"));
    }
    if (*offer_->package_size > limits.max_bytes) {
      return std::unexpected("the update was refused: the manifest announces a package of " +
                             std::to_string(*offer_->package_size) + " bytes, more than the " +
                             std::to_string(limits.max_bytes) + " allowed");
    }
    // The manifest can lower the limit but never raise it. With the default of 1 GiB, an announced
    // 31457280 becomes the limit, while 2147483648 has been refused above without a request.
    limits.max_bytes = *offer_->package_size;
  }
  auto package = downloader_->get(offer_->package_url, limits, observer);
  if (!package) return std::unexpected(package.error());
  // signed_for() judges the comment that verify_minisign hands back, so nothing is read from it
  // before the signature has been checked.
  auto comment = verify_minisign(*key, offer_->signature, *package);
  if (!comment) return std::unexpected("the update was refused: " + comment.error());
  auto vouched = signed_for(*comment, *offer_);
  if (!vouched) return std::unexpected("the update was refused: " + vouched.error());
  // Stored only after every check. When a repeated download fails, the bytes of an earlier good
  // one stay; they belong to the same offer, as check() drops both together.
  verified_package_ = std::move(*package);
  return {};
}

std::expected<void, std::string> UpdaterService::signed_for(std::string_view trusted_comment,
                                                            const ReleaseOffer& offer) const {
  auto release = parse_signed_release(trusted_comment);
  if (!release) return std::unexpected(release.error());
  // The manifest is unsigned, so its version counts only once the signature names the same one.
  // Without this, an old package with a good signature could be installed under a newer number.
  if (release->version != offer.version) {
    return std::unexpected("its signature is for version " + release->version_text +
                           ", not the offered " + offer.version_text);
  }
  // Compares with the key of this build, since a package for another processor can carry an
  // equally good signature and the same version.
  if (release->platform != update_platform_key()) {
    return std::unexpected("its signature is for " + release->platform + ", not " +
                           std::string(update_platform_key()));
  }
  // The offer is newer than the running program (check), so the signed version is too.
  return {};
}

// Made anew by each operation from settings that never change, so they all work on the same
// folder.
ProgramInstallation UpdaterService::installation() const {
  return ProgramInstallation(settings_.program_folder, settings_.program_name,
                             settings_.folder_moves);
}

std::expected<void, std::string> UpdaterService::check_installable() const {
  const fs::path& folder = settings_.program_folder;
  if (auto writable = check_folder_replaceable(folder); !writable) return writable;
  if (auto own = check_listed_folder(folder, kInstallRecordFiles); !own) {
    return std::unexpected("the update cannot be installed: " + folder.string() +
                           " is not a folder of Tessaryn's own: it " + own.error() +
                           "; install the new version by hand");
  }
  if (auto trusted = installation().check_trusted(); !trusted) {
    return std::unexpected("the update cannot be installed: " + trusted.error());
  }
  return {};
}

std::expected<void, std::string> UpdaterService::install() {
  concurrency::MutexLock lock(running_);
  if (!verified_package_) {
    return std::unexpected(std::string("no update has been downloaded; download it first"));
  }
  const fs::path& folder = settings_.program_folder;
  if (auto installable = check_installable(); !installable) return installable;
  const ProgramInstallation installing = installation();
  // Held until the return, from before the record is read until after the folders have been moved.
  // A program started meanwhile fails to get it in finish_earlier_install() and leaves the folder
  // alone.
  auto folder_lock = ProgramFolderLock::acquire(folder);
  if (!folder_lock) {
    return std::unexpected("the update cannot be installed: " + folder_lock.error());
  }
  // Read only to learn whether the record can be used; recover() is what acts on it. The message
  // names the file because a record that cannot be used has to be removed by hand.
  if (auto record = installing.record(); !record) {
    return std::unexpected(
        "the update cannot be installed: " + record_not_used(folder, record.error()) +
        "; once no other Tessaryn runs from there, remove " + (folder / kInstallRecord).string() +
        " and try again");
  }
  auto recovered = installing.recover();
  if (!recovered) {
    return std::unexpected(
        "the update cannot be installed: an earlier installation could not be finished: " +
        recovered.error());
  }
  // Another installation on top would replace a version that has never shown it can start.
  if (recovered->waiting) {
    return std::unexpected("the update cannot be installed: version " +
                           recovered->waiting->version +
                           " is installed already and has not started yet; restart Tessaryn "
                           "to start it");
  }
  // offer_ needs no test: a package is stored only while there is an offer, and check() and
  // install() clear the two together.
  const std::string& version = offer_->version_text;
  const std::string package = package_digest(*verified_package_);
  auto staging = installing.begin(version, package);
  if (!staging) return std::unexpected("the update cannot be installed: " + staging.error());
  // put_in_place() has not run yet, so the program folder still holds the old program and only the
  // staging has to go. If that fails too, both reasons are told.
  if (auto ready = prepare(*staging); !ready) {
    if (auto abandoned = installing.abandon(*staging); !abandoned) {
      return std::unexpected(ready.error() + "; " + abandoned.error());
    }
    return ready;
  }
  // No abandon() follows a failure here: what a move left half done is for recover(), which the
  // next start or installation runs.
  if (auto placed = installing.put_in_place(*staging, version, package); !placed) {
    return std::unexpected("the update could not be put in place: " + placed.error());
  }
  // Tells restart() that the folder now holds a version to supervise and, if need be, to take
  // back. With package and offer gone, a second install() needs a new check and download first.
  installed_ = true;
  verified_package_.reset();
  offer_.reset();
  return {};
}

std::expected<void, std::string> UpdaterService::prepare(const fs::path& staging) const {
  if (auto unpacked = unpack_package(*verified_package_, staging); !unpacked) return unpacked;
  if (auto whole = check_whole_version(staging, settings_.program_name); !whole) {
    return std::unexpected("the update package was refused: it " + whole.error());
  }
  for (const std::string_view name : kInstallRecordFiles) {
    // Once in place, a record that came with the package would be taken for one an installation
    // wrote, and would steer recover() and the next start.
    if (present(staging / name)) {
      return std::unexpected("the update package was refused: it holds " + std::string(name) +
                             ", which only an installation writes");
    }
  }
  // The new program is on the device before it takes the old one's place.
  return settings_.folder_moves.flush(staging);
}

std::expected<UpdaterService::StartAfterInstall, std::string>
UpdaterService::finish_earlier_install() {
  concurrency::MutexLock lock(running_);
  // A build without a release channel never installs, so nothing here is its own.
  if (!settings_.channel.configured()) return StartAfterInstall::go_on;
  const fs::path& folder = settings_.program_folder;
  // The usual start ends here: without a record there is nothing to finish, and the folder lock is
  // not even asked for.
  if (!present(folder / kInstallRecord)) return StartAfterInstall::go_on;
  const ProgramInstallation installing = installation();
  if (auto trusted = installing.check_trusted(); !trusted) {
    return std::unexpected(record_not_used(folder, trusted.error()));
  }
  // Held by another start until its start-up has gone through, or by an installation.
  auto folder_lock = ProgramFolderLock::acquire(folder);
  // Not an error: this start goes on with the folder as it is, so a second copy of the program can
  // run beside the one that holds the lock.
  if (!folder_lock) return StartAfterInstall::go_on;
  if (auto record = installing.record(); !record) {
    return std::unexpected(record_not_used(folder, record.error()));
  }
  // Settles a cut-short move before anything is decided. Below, `failed` is a version that was
  // taken back, `waiting` one that has yet to confirm its start.
  auto recovered = installing.recover();
  if (!recovered) {
    return std::unexpected("an installation that was cut short could not be finished: " +
                           recovered.error());
  }
  if (recovered->failed) {
    // This is the version that was being taken back: the earlier one starts, and tells.
    if (parse_semantic_version(recovered->failed->version) == settings_.current_version) {
      // Returning before dismiss() leaves the record, so the earlier version finds the failure
      // when it runs this same code.
      return StartAfterInstall::start_again;
    }
    failed_start_ = recovered->failed;
    // failed_start_ is set first, so check() can still tell of the failure when dismissing the
    // record does not work.
    if (auto dismissed = installing.dismiss(*recovered->failed); !dismissed) {
      return std::unexpected(dismissed.error());
    }
    return StartAfterInstall::go_on;
  }
  if (!recovered->waiting) return StartAfterInstall::go_on;
  const InstallRecord& record = *recovered->waiting;
  const auto version = parse_semantic_version(record.version);
  // A version in the record that cannot be parsed counts as a different one too. installed_ makes
  // restart() treat the new version as if this run had installed it.
  if (!version || *version != settings_.current_version) {
    // The program that runs is still the earlier one: the new one starts next time.
    installed_ = true;
    return StartAfterInstall::go_on;
  }
  if (record.stage == InstallRecord::Stage::installed) {
    // Marked before the start-up goes on, because the mark is what a crash leaves behind: the next
    // start of this version finds the stage started and puts the earlier version back instead of
    // trying again.
    auto started = installing.mark_started(record);
    if (!started) return std::unexpected(started.error());
    starting_ = std::move(*started);
    // Moving the lock into a member carries it past this return; confirm_started() lets it go.
    starting_lock_ = std::move(*folder_lock);
    return StartAfterInstall::go_on;
  }
  // An earlier start of this version never got through its start-up.
  const std::string failed =
      "version " + record.version + " did not get through its start-up last time";
  auto back = installing.put_back(record, failed + ", so the earlier version is back in place");
  if (!back) return std::unexpected(failed + ", and " + back.error());
  // put_back() can succeed and still have left the new version in place; only an empty reason
  // means that the earlier one is back.
  if (!back->new_version_kept_because.empty()) {
    return std::unexpected(
        failed + ", but the earlier version cannot be put back: " + back->new_version_kept_because +
        "; version " + record.version + " stays");
  }
  return StartAfterInstall::start_again;
}

std::expected<void, std::string> UpdaterService::confirm_started() {
  concurrency::MutexLock lock(running_);
  // Only the first start of a new version sets starting_; in other runs the call does nothing.
  if (!starting_) return {};
  auto confirmed = installation().confirm(*starting_);
  // The folder lock is still held while confirm() works. Record and lock then go even when it
  // failed, so a second call does not try again.
  starting_.reset();
  starting_lock_.reset();
  if (!confirmed) {
    return std::unexpected("cannot remove the version this one replaced: " + confirmed.error());
  }
  return {};
}

std::string UpdaterService::start_earlier_version(std::span<const std::string> arguments,
                                                  const std::string& failure) {
  const fs::path program = settings_.program_folder / settings_.program_name;
  {
    // The block ends the folder lock before start_program() runs. The earlier version asks for
    // that lock in finish_earlier_install(); without it, it would go on and never learn why it was
    // brought back.
    const ProgramInstallation installing = installation();
    auto folder_lock = ProgramFolderLock::acquire(settings_.program_folder);
    if (!folder_lock) {
      return failure + "; the earlier version could not be put back: " + folder_lock.error();
    }
    auto record = installing.record();
    // Read afresh, as the new version may have changed the record meanwhile. Once it has
    // confirmed, there is no earlier version to return to.
    if (!record || !*record || !waits_for_start(**record)) {
      return failure + "; the earlier version could not be put back: " +
             (record ? std::string("the installation record no longer names it") : record.error());
    }
    const std::string version = (*record)->version;
    // This text is what the earlier version's first check hands out as failed_start.
    auto back =
        installing.put_back(**record, "version " + version +
                                          " could not start, so the earlier version is back in "
                                          "place: " +
                                          failure);
    if (!back) return failure + "; the earlier version could not be put back: " + back.error();
    // Cleared whether or not the new version stayed: a later restart() then just starts what the
    // folder holds.
    installed_ = false;
    if (!back->new_version_kept_because.empty()) {
      return failure +
             "; the earlier version could not be put back: " + back->new_version_kept_because +
             "; version " + version + " stays";
    }
  }
  // start_program() comes back only on failure, so a returned text holds both reasons: why the new
  // version failed and why the earlier one did not start.
  return failure + "; the earlier version is back in place, but " +
         settings_.start_program(program, arguments);
}

std::expected<int, std::string> UpdaterService::restart(std::span<const std::string> arguments,
                                                        RestartMode mode) {
  const fs::path program = settings_.program_folder / settings_.program_name;
  // An operation still at work keeps its lock: then nothing is taken back.
  if (!running_.try_lock()) return std::unexpected(settings_.start_program(program, arguments));
  // The mutex was taken by try_lock above; adopt_lock makes the guard release it on every return
  // without locking it again.
  concurrency::MutexLock lock(running_, std::adopt_lock);
  if (!installed_) return std::unexpected(settings_.start_program(program, arguments));
  if (mode == RestartMode::in_place) {
    const std::string failure = settings_.start_program(program, arguments);
    return std::unexpected(start_earlier_version(arguments, failure));
  }
  auto child = settings_.launch_program(program, arguments);
  if (!child) return std::unexpected(start_earlier_version(arguments, child.error()));
  const ProgramInstallation installing = installation();
  // Confirmed means a readable record that is gone or past the waiting stages. One that cannot be
  // read counts as not confirmed, so the loop keeps polling.
  auto confirmed = [&installing] {
    auto record = installing.record();
    return record && (!*record || !waits_for_start(**record));
  };
  // A steady clock, so that setting the system time neither stretches nor cuts the wait.
  const auto deadline = std::chrono::steady_clock::now() + settings_.confirmation_deadline;
  while (true) {
    const std::optional<int> ended = (*child)->exit_status();
    // Read after the exit: a confirmation just before it counts.
    if (confirmed()) {
      installed_ = false;
      // A child that is still running gives 0; one that confirmed and has ended already passes on
      // its own status.
      return ended.value_or(0);
    }
    // Even status 0 is a failure here, since the program ended without confirming.
    if (ended) {
      return std::unexpected(start_earlier_version(
          arguments, program.string() + " ended with status " + std::to_string(*ended) +
                         " before its start-up had gone through"));
    }
    // Tested after the record, so even a deadline of zero gets one look. The defaults, 50 ms and 2
    // minutes, allow about 2400 passes.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(settings_.confirmation_poll);
  }
  // Stopped before anything is put back, so no folder is moved under a running program and the
  // look at the record that follows is final.
  const int stopped = (*child)->stop(settings_.stop_grace);
  if (confirmed()) {
    // It got through just before it was stopped: it is whole, and starts again.
    installed_ = false;
    return std::unexpected(settings_.start_program(program, arguments));
  }
  return std::unexpected(start_earlier_version(
      arguments, program.string() + " had not got through its start-up after " +
                     duration_text(settings_.confirmation_deadline) + " and was stopped (status " +
                     std::to_string(stopped) + ")"));
}

}  // namespace tessaryn::app
