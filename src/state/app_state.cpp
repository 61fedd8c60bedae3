/*
 * Combines the given service with newly made objects for the other members. The two run slots are
 * separate, so an optimizer run and an exploration can be in progress together.
 */
#include "src/state/app_state.hpp"

#include "application/src/service/school_service.hpp"
#include "optimizer/src/run/roster_optimizer.hpp"
#include "src/state/run_slot.hpp"
#include "src/system/folder_opener.hpp"

namespace tessaryn::app {

AppState make_app_state(std::shared_ptr<const application::SchoolService> service) {
  return AppState{.service = std::move(service),
                  .optimizer = std::make_shared<optimizer::CpSatOptimizer>(),
                  .running_optimizer = std::make_shared<RunSlot>(),
                  .running_exploration = std::make_shared<RunSlot>(),
                  .folder_opener = std::make_shared<FolderOpener>()};
}

}  // namespace tessaryn::app
