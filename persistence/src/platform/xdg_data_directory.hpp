#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {

// What the XDG lookup of the data directory reads from its process.
struct XdgEnvironment {
  std::optional<std::string> xdg_data_home;  // $XDG_DATA_HOME
  std::optional<std::string> home;           // $HOME
  std::optional<std::string> account_home;   // the home folder in the user database
};

// $XDG_DATA_HOME/tessaryn, else <home>/.local/share/tessaryn with the home taken from $HOME or
// else the user database. Empty and relative values count as unset, as the XDG base directory
// rules say.
std::expected<std::filesystem::path, StoreError> resolve_xdg_data_directory(
    const XdgEnvironment& environment);

}  // namespace tessaryn::persistence
