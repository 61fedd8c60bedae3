#pragma once

#include <memory>

#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence {

// The durable file system of the running platform. Each platform supplies its own definition.
std::unique_ptr<FileSystem> make_platform_file_system();

}  // namespace tessaryn::persistence
