#pragma once

#include <expected>
#include <filesystem>

#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {

// The per-user folder below which every stored file lives, as the running platform names it.
// Each platform supplies its own definition; start-up calls it once and creates the folder.
// Fails with a clear message when the platform names no per-user folder: a predictable folder
// in the shared temporary directory would let another local user plant or read the data.
std::expected<std::filesystem::path, StoreError> data_dir();

}  // namespace tessaryn::persistence
