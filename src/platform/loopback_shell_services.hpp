#pragma once

#include <optional>
#include <string>

#include "src/commands/invocation.hpp"
#include "src/platform/shell/app_configuration.hpp"

namespace tessaryn::app {

// The desktop shell's services as `tessaryn --serve` answers them, where there is no window:
// the folder picker answers `export_dir` (null without one), every other allow-listed shell
// service is rejected as unsupported. False, leaving the call alone, for any other name.
bool answer_shell_service_over_loopback(const AppConfiguration& config,
                                        const std::optional<std::string>& export_dir,
                                        Invocation& call);

}  // namespace tessaryn::app
