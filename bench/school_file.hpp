#pragma once

#include <optional>

#include "domain/src/school/school.hpp"

namespace tessaryn::bench {

// The school of a stored school record file; none, after a message on standard error, when the
// file is missing, cannot be read or fails the integrity check.
std::optional<domain::School> read_school_file(const char* path);

}  // namespace tessaryn::bench
