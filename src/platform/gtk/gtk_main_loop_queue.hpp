#pragma once

#include <memory>

#include "src/platform/shell/main_loop_queue.hpp"

namespace tessaryn::app {

// A queue drained on GLib's default main context (the GTK main loop).
std::shared_ptr<MainLoopQueue> make_gtk_main_loop_queue();

}  // namespace tessaryn::app
