#pragma once

#include <array>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaryn::app {

// Where an installation into the program folder stands, kept in the folder itself so that a
// later start or installation finishes or undoes a step that was cut short. Only what such a
// record names is ever moved or removed. The folders it names lie beside the program folder
// and have its name in theirs (".NAME.update-...", ".NAME.previous-...").
struct InstallRecord {
  enum class Stage {
    // `discard` is of no more use: an unpacking cut short, a version replaced.
    discard,
    // The entries of `incoming` (the new version) are moving into the program folder, and
    // those of the program folder into `outgoing`.
    moving_in,
    // As moving_in, but `incoming` holds the earlier version, moving back in.
    moving_back,
    // The new version is in place, `kept` holds the earlier one; the new one has not started.
    installed,
    // The new version has started once but has not confirmed that its start-up went through.
    started,
    // Version `version` did not get through its start-up and the earlier one is back in
    // place; `failure` says why. The next start of the earlier version reports it once.
    failed,
  };
  Stage stage = Stage::discard;
  // The version being installed, and "sha256:" with the hexadecimal digest of its package.
  std::string version{};
  std::string package{};
  std::vector<std::string> discard{};
  std::string incoming{};
  std::string outgoing{};
  std::string kept{};
  // Why the new version is being or was taken back (discard, moving_back, failed); one line.
  std::string failure{};

  friend bool operator==(const InstallRecord&, const InstallRecord&) = default;
};

// The record's file in the program folder, and the draft it is written to first.
inline constexpr std::string_view kInstallRecord = "tessaryn.install";
inline constexpr std::string_view kInstallRecordDraft = "tessaryn.install.new";
// What a program folder may hold beside what its file list names.
inline constexpr std::array<std::string_view, 2> kInstallRecordFiles = {kInstallRecord,
                                                                        kInstallRecordDraft};

std::string install_record_text(const InstallRecord& record);

// The record `text` holds; every folder it names must be a name beside a program folder
// called `folder_name` of the form above.
std::expected<InstallRecord, std::string> parse_install_record(std::string_view text,
                                                               std::string_view folder_name);

// The record in `folder`, none when it has none. A record that is not a file of this user's
// that no other user may write is refused.
std::expected<std::optional<InstallRecord>, std::string> read_install_record(
    const std::filesystem::path& folder);

// Replaces the record in `folder` in one rename, on the device before it returns.
std::expected<void, std::string> write_install_record(const std::filesystem::path& folder,
                                                      const InstallRecord& record);

std::expected<void, std::string> remove_install_record(const std::filesystem::path& folder);

}  // namespace tessaryn::app
