#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tessaryn::app {

// Asks the user for a folder with the desktop's own chooser (through its portal where there
// is one), modal to `parent`. `done` runs on the GUI thread with the folder, or none when the
// user cancelled.
void pick_folder(GtkWindow* parent, const std::string& title,
                 const std::optional<std::filesystem::path>& start_folder,
                 std::function<void(std::optional<std::filesystem::path>)> done);

}  // namespace tessaryn::app
