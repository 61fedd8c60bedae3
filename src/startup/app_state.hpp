#pragma once

#include <memory>

namespace tessaryn::application {
class SchoolService;
}

namespace tessaryn::app {

// What every command handler shares, built once at start-up and kept until the process ends.
struct AppState {
  // The application service every school command calls; it owns the two stores.
  std::shared_ptr<const application::SchoolService> service;
};

}  // namespace tessaryn::app
