#pragma once

#include <string_view>

namespace tessaryn::application {

// Who the services record as the author of a change.
inline constexpr std::string_view kLocalActor = "local";

}  // namespace tessaryn::application
