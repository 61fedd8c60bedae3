/*
 * Prepares the data directory and builds the program's state on it, in a fixed order: create the
 * directory, lock it, open both stores, seed the demo school, then build the service. A failure on
 * the way ends the process, so a returned `StartedApp` is complete.
 */
#include "src/state/setup_app.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "application/src/demo/ensure_demo_school.hpp"
#include "persistence/src/platform/data_directory.hpp"
#include "persistence/src/platform/platform_file_system.hpp"
#include "src/system/fatal_error.hpp"

namespace tessaryn::app {
namespace {

// A directory in use gets its own exit code, apart from other lock failures, which end as fatal
// errors.
DataDirectoryLock lock_or_exit(const std::filesystem::path& directory) {
  auto lock = DataDirectoryLock::acquire(directory);
  if (lock) return std::move(*lock);
  if (lock.error().failure == DataDirectoryLock::Failure::in_use) {
    std::cerr << "tessaryn: " << lock.error().message << std::endl;
    // `_Exit` does not flush stdio buffers, so pending output is written out first.
    std::fflush(stdout);
    std::_Exit(kDataDirectoryInUseExitCode);
  }
  fatal_error("create data dir: " + lock.error().message);
}

}  // namespace

// A given directory is returned as it is; the per-user one is looked up only when none is given.
std::filesystem::path chosen_data_directory(
    const std::optional<std::filesystem::path>& data_directory) {
  if (data_directory) return *data_directory;
  auto per_user = persistence::data_dir();
  if (!per_user) fatal_error("create data dir: " + per_user.error().message());
  return std::move(*per_user);
}

StartedApp setup_app(const std::optional<std::filesystem::path>& data_directory,
                     std::ostream& diagnostics) {
  auto stores = std::make_shared<StoredData>();
  stores->directory = chosen_data_directory(data_directory);
  stores->files = persistence::make_platform_file_system();
  if (auto created = stores->files->create_directories(stores->directory); !created) {
    fatal_error("create data dir: " + created.error().message());
  }
  // Locked before a store touches anything: two programs writing the same files would
  // corrupt them.
  DataDirectoryLock lock = lock_or_exit(stores->directory);

  auto schools =
      persistence::FileSchoolEventStore::open(*stores->files, stores->directory, diagnostics);
  if (!schools) fatal_error("init event store: " + schools.error().message());
  stores->schools = std::move(*schools);
  auto rosters = persistence::FileRosterStore::open(*stores->files, stores->directory / "rosters");
  if (!rosters) fatal_error("init roster store: " + rosters.error().message());
  stores->rosters = std::move(*rosters);
  // Needs both stores open, and runs before the service is built over them.
  application::seed_demo_school_at_startup(*stores->schools, *stores->rosters, diagnostics);

  stores->service =
      std::make_unique<application::SchoolService>(*stores->schools, *stores->rosters);
  // This pointer aims at the service but shares ownership of the whole `StoredData`. Whoever holds
  // it keeps the stores alive too, even after `stores` is moved away below.
  AppState state = make_app_state(
      std::shared_ptr<const application::SchoolService>(stores, stores->service.get()));
  return StartedApp{
      .lock = std::move(lock), .stores = std::move(stores), .state = std::move(state)};
}

}  // namespace tessaryn::app
