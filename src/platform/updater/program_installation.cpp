/*
 * Carries one program folder through installing, starting, confirming or putting back a version,
 * using sibling folders and a record of the current stage. Control runs from begin() to
 * put_in_place(), then mark_started(), and ends in confirm() or put_back(); recover() resumes from
 * whatever stage the record holds. Both replacing methods try a single exchange first and fall
 * back to finish_move(), which moves entries one by one. The record is written before the deletion
 * or move it describes, so a repeated run finds the names it needs. The object itself holds no
 * progress: all state is on disk.
 */
#include "src/platform/updater/program_installation.hpp"

#include <system_error>

#include "src/platform/updater/folder_trust.hpp"
#include "src/platform/updater/path_checks.hpp"
#include "src/platform/updater/whole_version.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;

// Carries over only the version and package; the folder names and the failure start out empty.
// Each caller sets just those its stage needs, so no name from the previous stage lingers in the
// new record.
InstallRecord staged(InstallRecord::Stage stage, const InstallRecord& of) {
  return InstallRecord{.stage = stage, .version = of.version, .package = of.package};
}

}  // namespace

ProgramInstallation::ProgramInstallation(fs::path folder, std::string program, FolderMoves moves)
    : folder_(std::move(folder)), program_(std::move(program)), moves_(std::move(moves)) {}

// Records hold bare names, resolved here against the parent: with the folder /opt/app,
// ".app.update-0123456789ab" becomes /opt/.app.update-0123456789ab. The folder must come without a
// trailing slash, since parent_path() of "/opt/app/" is "/opt/app" itself.
fs::path ProgramInstallation::beside(const std::string& name) const {
  return folder_.parent_path() / name;
}

// The parent is checked too because exchanges and renames change its entries: whoever may write
// there decides what the program folder's name refers to. No other method here calls this, so it
// is up to the caller to do so before acting on a record.
std::expected<void, std::string> ProgramInstallation::check_trusted() const {
  auto own = path_status(folder_);
  if (!own) return std::unexpected(own.error());
  if (auto checked = check_own(*own, PathStatus::Kind::folder, current_user()); !checked) {
    return std::unexpected("the program folder " + folder_.string() + " " + checked.error());
  }
  auto holding = path_status(folder_.parent_path());
  if (!holding) return std::unexpected(holding.error());
  if (auto checked = check_holding_folder(*holding, current_user()); !checked) {
    return std::unexpected("the folder " + folder_.parent_path().string() +
                           " that holds the program folder " + checked.error());
  }
  return {};
}

std::expected<void, std::string> ProgramInstallation::check_sibling(const std::string& name,
                                                                    bool may_be_missing) const {
  auto status = path_status(beside(name));
  if (!status) return std::unexpected(status.error());
  // Only finish_move() accepts a missing folder: an earlier run may have removed the incoming one
  // already, or stopped before the outgoing one was made.
  if (may_be_missing && status->kind == PathStatus::Kind::missing) return {};
  if (auto own = check_own(*status, PathStatus::Kind::folder, current_user()); !own) {
    return std::unexpected(beside(name).string() + " " + own.error());
  }
  return {};
}

// Safe to repeat: folders already gone are skipped, and the record is removed or replaced only
// after the last folder, so a run cut short starts over with the same names. The record's stage is
// not looked at, only its names and failure.
std::expected<std::optional<InstallRecord>, std::string> ProgramInstallation::discard(
    const InstallRecord& record) const {
  for (const std::string& name : record.discard) {
    // A folder that is not this user's own was not made by an installation: it stays.
    if (!check_sibling(name, /*may_be_missing=*/false)) continue;
    if (auto removed = remove_folder_tree(beside(name)); !removed) {
      return std::unexpected(removed.error());
    }
  }
  // Flushes the removals first, so that after a power loss the record is not gone while a folder
  // it named is back.
  flush_folder_entries(folder_.parent_path());
  if (record.failure.empty()) {
    if (auto removed = remove_install_record(folder_); !removed) {
      return std::unexpected(removed.error());
    }
    return std::nullopt;
  }
  InstallRecord failed = staged(InstallRecord::Stage::failed, record);
  failed.failure = record.failure;
  if (auto written = write_install_record(folder_, failed); !written) {
    return std::unexpected(written.error());
  }
  return failed;
}

// Only the discard and moving stages change anything on disk. An installed or started record is
// handed back as it is, and the caller chooses between mark_started(), confirm() and put_back().
std::expected<ProgramInstallation::Recovered, std::string> ProgramInstallation::recover() const {
  auto record = read_install_record(folder_);
  if (!record) return std::unexpected(record.error());
  if (!*record) return Recovered{};
  switch ((*record)->stage) {
    case InstallRecord::Stage::discard: {
      auto discarded = discard(**record);
      if (!discarded) return std::unexpected(discarded.error());
      return Recovered{.failed = std::move(*discarded)};
    }
    case InstallRecord::Stage::moving_in:
    case InstallRecord::Stage::moving_back: {
      auto settled = finish_move(**record);
      if (!settled) return std::unexpected(settled.error());
      return Recovered{.waiting = std::move(settled->waiting),
                       .failed = std::move(settled->failed)};
    }
    case InstallRecord::Stage::installed:
    case InstallRecord::Stage::started:
      return Recovered{.waiting = std::move(*record)};
    case InstallRecord::Stage::failed:
      return Recovered{.failed = std::move(*record)};
  }
  // Reached only with a stage value that no case above names.
  return Recovered{};
}

// Serves both directions: for moving_in the incoming folder holds the new version, for moving_back
// the earlier one. It tries forward first, even when an earlier run was already undoing, and
// undoes only while the program has not moved in. An error return before a new record is written
// leaves the moving record in place, so recover() comes here again.
std::expected<ProgramInstallation::Settled, std::string> ProgramInstallation::finish_move(
    const InstallRecord& record) const {
  if (auto checked = check_sibling(record.incoming, /*may_be_missing=*/true); !checked) {
    return std::unexpected("cannot finish the move into " + folder_.string() + ": " +
                           checked.error());
  }
  if (auto checked = check_sibling(record.outgoing, /*may_be_missing=*/true); !checked) {
    return std::unexpected("cannot finish the move into " + folder_.string() + ": " +
                           checked.error());
  }
  const fs::path incoming = beside(record.incoming);
  const fs::path outgoing = beside(record.outgoing);
  const bool installing = record.stage == InstallRecord::Stage::moving_in;
  // The incoming folder goes once everything in it has moved.
  std::expected<void, std::string> forward;
  // A missing incoming folder means an earlier run moved everything and removed it; `forward` then
  // keeps its default, which is success.
  if (present(incoming)) forward = move_entries_in(folder_, incoming, outgoing, program_, moves_);
  if (forward) {
    if (installing) {
      if (auto removed = remove_folder_tree(incoming); !removed) {
        return std::unexpected(removed.error());
      }
      // Written after the incoming folder is gone because this record no longer names it. A stop
      // in between leaves a moving_in record without an incoming folder, which counts as moved.
      InstallRecord installed = staged(InstallRecord::Stage::installed, record);
      installed.kept = record.outgoing;
      if (auto written = write_install_record(folder_, installed); !written) {
        return std::unexpected(written.error());
      }
      return Settled{.waiting = std::move(installed)};
    }
    // The earlier version is back: the new one and the emptied folder go. A record from
    // before failures were written down says none.
    InstallRecord spent = staged(InstallRecord::Stage::discard, record);
    spent.discard = {record.outgoing, record.incoming};
    spent.failure = record.failure.empty()
                        ? "version " + record.version + " did not get through its start-up"
                        : record.failure;
    // Has to be on disk before anything is deleted: a restart then goes on deleting instead of
    // resuming a move between half-removed folders.
    if (auto written = write_install_record(folder_, spent); !written) {
      return std::unexpected(written.error());
    }
    auto discarded = discard(spent);
    if (!discarded) return std::unexpected(discarded.error());
    return Settled{.failed = std::move(*discarded)};
  }
  // The new program file is already in the folder, so moving entries back would mix two versions.
  // The record stays, and the next recover() carries on forward.
  if (program_moved_in(incoming, program_)) return std::unexpected(forward.error());
  auto back = move_entries_back(folder_, incoming, outgoing, program_, moves_);
  if (!back) {
    return std::unexpected(forward.error() + "; undoing it failed too: " + back.error() +
                           "; the next start tries again");
  }
  if (installing) {
    // After the undoing, the incoming folder holds the unpacked package again and the outgoing one
    // is emptied, so both can go. With no failure set, discard() leaves no record behind.
    InstallRecord spent = staged(InstallRecord::Stage::discard, record);
    spent.discard = {record.incoming, record.outgoing};
    if (auto written = write_install_record(folder_, spent); !written) {
      return std::unexpected(written.error());
    }
    if (auto discarded = discard(spent); !discarded) return std::unexpected(discarded.error());
    return Settled{.undone = forward.error()};
  }
  // The new version stays, and the next start of it tries again to put the earlier one back.
  if (auto removed = remove_folder_tree(outgoing); !removed)
    return std::unexpected(removed.error());
  // The emptied outgoing folder is removed before this write because the started record does not
  // name it. `kept` points at the earlier version again, which is where put_back() looks for it.
  InstallRecord started = staged(InstallRecord::Stage::started, record);
  started.kept = record.incoming;
  if (auto written = write_install_record(folder_, started); !written) {
    return std::unexpected(written.error());
  }
  return Settled{.waiting = std::move(started), .undone = forward.error()};
}

// The record is written before the folder is made, so a stop at any point leaves either a name
// with no folder, which discard() skips, or a folder that recover() removes.
std::expected<fs::path, std::string> ProgramInstallation::begin(const std::string& version,
                                                                const std::string& package) const {
  auto staging = new_sibling_name(folder_, "update");
  if (!staging) return std::unexpected(staging.error());
  InstallRecord unpacking{.stage = InstallRecord::Stage::discard,
                          .version = version,
                          .package = package,
                          .discard = {staging->filename().string()}};
  if (auto written = write_install_record(folder_, unpacking); !written) {
    return std::unexpected(written.error());
  }
  if (auto made = make_folder_like(*staging, folder_); !made) {
    // The record names only a folder that is not there: the next start drops it.
    if (auto removed = remove_install_record(folder_); !removed) {
      return std::unexpected(made.error() + "; " + removed.error());
    }
    return std::unexpected(made.error());
  }
  return std::move(*staging);
}

// Needs only the folder's name: with no failure in the record, discard() removes the folder and
// then the program folder's record.
std::expected<void, std::string> ProgramInstallation::abandon(const fs::path& staging) const {
  auto discarded = discard(InstallRecord{.discard = {staging.filename().string()}});
  if (!discarded) {
    return std::unexpected("what was unpacked stays in " + staging.string() +
                           " until the next start: " + discarded.error());
  }
  return {};
}

// Until the exchange the program folder's record is the one from begin(), so a stop removes the
// staging folder. The exchange swaps records along with folders, so afterwards the installed
// record counts, with no state in between.
std::expected<InstallRecord, std::string> ProgramInstallation::put_in_place(
    const fs::path& staging, const std::string& version, const std::string& package) const {
  auto give_up = [&](std::string why) {
    if (auto abandoned = abandon(staging); !abandoned) why += "; " + abandoned.error();
    return std::unexpected(std::move(why));
  };
  // Written into the new folder, so that the exchange puts it in place with the folder; the
  // former contents take the program folder's record along, which removes them.
  InstallRecord installed{.stage = InstallRecord::Stage::installed,
                          .version = version,
                          .package = package,
                          .kept = staging.filename().string()};
  if (auto written = write_install_record(staging, installed); !written) {
    return give_up(written.error());
  }
  const std::error_code exchanged = moves_.exchange(staging, folder_);
  if (!exchanged) {
    flush_folder_entries(folder_.parent_path());
    return installed;
  }
  if (!exchange_unsupported(exchanged)) {
    return give_up("cannot replace " + folder_.string() + ": " + exchanged.message());
  }
  auto kept = new_sibling_name(folder_, "previous");
  if (!kept) return give_up(kept.error());
  // Replaces the discard record from begin(), which would have recover() delete the staging folder
  // while entries are moving out of it. From here on finish_move() does the cleaning up, so
  // give_up() is no longer used.
  InstallRecord moving{.stage = InstallRecord::Stage::moving_in,
                       .version = version,
                       .package = package,
                       .incoming = staging.filename().string(),
                       .outgoing = kept->filename().string()};
  if (auto written = write_install_record(folder_, moving); !written) {
    return give_up(written.error());
  }
  auto settled = finish_move(moving);
  if (!settled) return std::unexpected(settled.error());
  if (!settled->undone.empty()) {
    return std::unexpected(settled->undone + "; the program folder is as it was");
  }
  // A moving_in move that went through always sets `waiting`, so there is a record to take.
  return std::move(*settled->waiting);
}

// Changes the stage alone; `kept` has to survive, since put_back() finds the earlier version by
// it.
std::expected<InstallRecord, std::string> ProgramInstallation::mark_started(
    InstallRecord installed) const {
  installed.stage = InstallRecord::Stage::started;
  if (auto written = write_install_record(folder_, installed); !written) {
    return std::unexpected(written.error());
  }
  return installed;
}

// Once the discard record is written there is no way back: even if the removal fails, recover()
// goes on deleting the earlier version. put_back() also calls this with a record that is still at
// the installed stage.
std::expected<void, std::string> ProgramInstallation::confirm(const InstallRecord& started) const {
  InstallRecord spent = staged(InstallRecord::Stage::discard, started);
  spent.discard = {started.kept};
  if (auto written = write_install_record(folder_, spent); !written) return written;
  if (auto discarded = discard(spent); !discarded) return std::unexpected(discarded.error());
  return {};
}

std::expected<ProgramInstallation::PutBack, std::string> ProgramInstallation::put_back(
    const InstallRecord& waiting, const std::string& failure) const {
  const fs::path kept = beside(waiting.kept);
  std::expected<void, std::string> whole = check_sibling(waiting.kept, /*may_be_missing=*/false);
  if (whole) {
    // After an exchange the earlier version's folder also holds installation record files, so
    // these are allowed besides what its package lists.
    whole = check_whole_version(kept, program_, kInstallRecordFiles);
    if (!whole) whole = std::unexpected(kept.string() + " " + whole.error());
  }
  if (!whole) {
    // Nothing to go back to: the new version is all there is, and its record goes.
    if (auto confirmed = confirm(waiting); !confirmed) return std::unexpected(confirmed.error());
    return PutBack{.new_version_kept_because = whole.error()};
  }
  // After an exchange this is the program folder's record: it removes the new version.
  InstallRecord spent = staged(InstallRecord::Stage::discard, waiting);
  // Names the folder that holds the earlier version now but the new one after the exchange. Until
  // then the program folder keeps its waiting record, so a stop here deletes nothing.
  spent.discard = {waiting.kept};
  spent.failure = failure;
  if (auto written = write_install_record(kept, spent); !written) {
    return std::unexpected(written.error());
  }
  const std::error_code exchanged = moves_.exchange(kept, folder_);
  if (!exchanged) {
    flush_folder_entries(folder_.parent_path());
    if (auto discarded = discard(spent); !discarded) return std::unexpected(discarded.error());
    return PutBack{};
  }
  if (!exchange_unsupported(exchanged)) {
    return std::unexpected("cannot put the earlier version back in " + folder_.string() + ": " +
                           exchanged.message());
  }
  // Without an exchange the new version needs a folder of its own to move out to, while the
  // earlier one moves in from `kept`.
  auto leaving = new_sibling_name(folder_, "update");
  if (!leaving) return std::unexpected(leaving.error());
  InstallRecord moving = staged(InstallRecord::Stage::moving_back, waiting);
  moving.incoming = waiting.kept;
  moving.outgoing = leaving->filename().string();
  // Stored with the move so that a recover() finishing it after a stop can still write the failed
  // record with this reason.
  moving.failure = failure;
  if (auto written = write_install_record(folder_, moving); !written) {
    return std::unexpected(written.error());
  }
  auto settled = finish_move(moving);
  if (!settled) return std::unexpected(settled.error());
  // finish_move() has left a started record that still names the earlier version, so putting it
  // back can be tried again.
  if (!settled->undone.empty()) {
    return std::unexpected("cannot put the earlier version back: " + settled->undone);
  }
  return PutBack{};
}

// Any other stage is left alone, because removing a waiting record would lose the name of the kept
// earlier version.
std::expected<void, std::string> ProgramInstallation::dismiss(const InstallRecord& failed) const {
  if (failed.stage != InstallRecord::Stage::failed) return {};
  return remove_install_record(folder_);
}

// Only reads; unlike recover(), it neither finishes a move nor removes a folder.
std::expected<std::optional<InstallRecord>, std::string> ProgramInstallation::record() const {
  return read_install_record(folder_);
}

}  // namespace tessaryn::app
