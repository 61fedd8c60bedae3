#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "src/platform/updater/install_record.hpp"
#include "src/platform/updater/program_folder.hpp"

namespace tessaryn::app {

// The installations into one program folder, each step written down first in the folder's
// installation record: whatever cuts a step short, recover() finishes or undoes it. Acts only
// on what the record names, and only when the program folder, the folder holding it, the
// record and each folder it names are this user's own (see folder_trust.hpp). The caller
// holds the folder's ProgramFolderLock.
class ProgramInstallation {
 public:
  ProgramInstallation(std::filesystem::path folder, std::string program, FolderMoves moves);

  // Nothing when the folder's record may be trusted; else why not.
  std::expected<void, std::string> check_trusted() const;

  // What recover() found.
  struct Recovered {
    // The installation waiting for its new version's first start or confirmation, if one is.
    std::optional<InstallRecord> waiting{};
    // The version that did not get through its start-up, with the earlier one back in place.
    std::optional<InstallRecord> failed{};
  };

  // Removes what an earlier try left unused and completes (or else undoes) a move it cut
  // short.
  std::expected<Recovered, std::string> recover() const;

  // Records an installation of `version` with the package of digest `package`, and makes the
  // empty folder beside the program folder that the package is unpacked into. Until
  // put_in_place, recover() removes that folder.
  std::expected<std::filesystem::path, std::string> begin(const std::string& version,
                                                          const std::string& package) const;

  // Removes what begin() made (the package could not be unpacked or was refused).
  std::expected<void, std::string> abandon(const std::filesystem::path& staging) const;

  // Puts the unpacked package in the program folder's place, in one exchange where the file
  // system allows it, else entry by entry; the former contents are kept beside it. Answers
  // the installed record. When a step fails the folder is as it was, or (when undoing failed
  // too) the record says what recover() completes.
  std::expected<InstallRecord, std::string> put_in_place(const std::filesystem::path& staging,
                                                         const std::string& version,
                                                         const std::string& package) const;

  // The new version of `installed` has started: a start that finds it so again puts the
  // earlier version back.
  std::expected<InstallRecord, std::string> mark_started(InstallRecord installed) const;

  // The new version's start-up went through: the earlier version is removed.
  std::expected<void, std::string> confirm(const InstallRecord& started) const;

  struct PutBack {
    // Empty when the earlier version is back (and the record says `failure`); else why it
    // was not whole, and the new version stays with no record left.
    std::string new_version_kept_because{};
  };

  // Puts the earlier version of `waiting` (installed or started) back in place, removes the
  // new one and leaves a failed record that says `failure`. Only an earlier version that is
  // whole goes back (see whole_version.hpp); else the new one stays.
  std::expected<PutBack, std::string> put_back(const InstallRecord& waiting,
                                               const std::string& failure) const;

  // Removes the failed record `failed` once its failure has been read.
  std::expected<void, std::string> dismiss(const InstallRecord& failed) const;

  // The record as it is now (none once the new version has confirmed its start).
  std::expected<std::optional<InstallRecord>, std::string> record() const;

 private:
  std::filesystem::path beside(const std::string& name) const;
  // Nothing when `name` beside the folder is a folder of this user's own (or missing, when
  // `may_be_missing`).
  std::expected<void, std::string> check_sibling(const std::string& name,
                                                 bool may_be_missing) const;
  // Removes the folders `record` discards that are this user's own, then the record; a record
  // with a failure is replaced by the failed record that says it. Answers that one, if any.
  std::expected<std::optional<InstallRecord>, std::string> discard(
      const InstallRecord& record) const;
  struct Settled {
    // The installation that then waits for its first start or confirmation, if any.
    std::optional<InstallRecord> waiting{};
    // The failed record left once an earlier version is back.
    std::optional<InstallRecord> failed{};
    // Why the move was undone; empty when it went through.
    std::string undone{};
  };
  // Completes the move `record` describes, or else undoes it; fails when neither went through.
  std::expected<Settled, std::string> finish_move(const InstallRecord& record) const;

  std::filesystem::path folder_;
  std::string program_;
  FolderMoves moves_;
};

}  // namespace tessaryn::app
