#pragma once

#include <filesystem>
#include <functional>

#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence::testing {

// A store operation run on the files of `folder` through `files`; true when it succeeds.
using CutOperation = std::function<bool(FileSystem& files, const std::filesystem::path& folder)>;
// Looks at a folder after an operation was cut off in it.
using CutCheck = std::function<void(const std::filesystem::path& folder)>;

// Cuts the operation off at each of its file steps in turn, on a fresh copy of `original`
// each time: the step fails, and every later one as after a crash, once whole and once leaving
// half of its bytes (torn). Then `check` looks at the copy. The operation must succeed
// without faults and take at least one step.
void for_each_cut(const std::filesystem::path& original, const CutOperation& operation,
                  const CutCheck& check);

}  // namespace tessaryn::persistence::testing
