#pragma once

#include <optional>
#include <string>

namespace tessaryn::cp_sat {

// Why no solve can run on this machine (the clasp program cannot be found), or nothing. A solve
// without clasp ends UNKNOWN with the same text in its solution_info.
std::optional<std::string> solver_unavailable_reason();

}  // namespace tessaryn::cp_sat
