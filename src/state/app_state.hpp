#pragma once

#include <memory>

namespace tessaryn::application {
class SchoolService;
}
namespace tessaryn::optimizer {
class RosterOptimizer;
}

namespace tessaryn::app {

class RunSlot;
class FolderOpener;

// What every command handler shares, built once at start-up and kept until the process ends.
// Its members are set before the first command runs and only read after; what they point to
// guards itself.
struct AppState {
  // The application service every school command calls; it owns the two stores.
  std::shared_ptr<const application::SchoolService> service;
  // Shared by every run; it keeps no state between runs.
  std::shared_ptr<const optimizer::RosterOptimizer> optimizer;
  // The optimizer run in progress and the exploration of alternatives in progress: at most
  // one of each, both stopped by stop_optimizer.
  std::shared_ptr<RunSlot> running_optimizer;
  std::shared_ptr<RunSlot> running_exploration;
  std::shared_ptr<const FolderOpener> folder_opener;
};

// The state of a started program over `service`: the CP-SAT optimizer, empty run slots and
// the desktop's file manager.
AppState make_app_state(std::shared_ptr<const application::SchoolService> service);

}  // namespace tessaryn::app
