#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "application/src/service/school_service.hpp"
#include "persistence/src/files/file_system.hpp"
#include "persistence/src/stores/file_roster_store.hpp"
#include "persistence/src/stores/file_school_event_store.hpp"
#include "src/state/app_state.hpp"
#include "src/system/data_directory_lock.hpp"

namespace tessaryn::app {

// The data directory's file system and its two stores, kept together for the whole run.
struct StoredData {
  std::filesystem::path directory;
  std::unique_ptr<persistence::FileSystem> files;
  std::unique_ptr<persistence::FileSchoolEventStore> schools;
  std::unique_ptr<persistence::FileRosterStore> rosters;
  // Over the two stores above.
  std::unique_ptr<application::SchoolService> service;
};

// Everything the started program keeps until it ends.
struct StartedApp {
  DataDirectoryLock lock;
  std::shared_ptr<StoredData> stores;
  AppState state;
};

// The exit status when another running program holds the data directory.
inline constexpr int kDataDirectoryInUseExitCode = 1;

// The data directory a start uses: `data_directory`, else the per-user one. A failure ends the
// process with status 101 ("create data dir: " and the cause).
std::filesystem::path chosen_data_directory(
    const std::optional<std::filesystem::path>& data_directory);

// Creates the data directory (the per-user one unless `data_directory` names another), locks
// it, opens the two stores and builds the shared state. A failure ends the process with
// status 101 ("create data dir: ", "init event store: ", "init roster store: " and the
// cause); a directory in use by another program ends it with status 1.
StartedApp setup_app(const std::optional<std::filesystem::path>& data_directory,
                     std::ostream& diagnostics);

}  // namespace tessaryn::app
