#include "src/startup/desktop.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "src/commands/dispatcher.hpp"
#include "src/platform/async_runtime.hpp"
#include "src/platform/desktop_window.hpp"
#include "src/platform/program_restart.hpp"
#include "src/platform/updater/updater_shell_services.hpp"
#include "src/startup/generated_context.hpp"
#include "src/startup/serve.hpp"
#include "src/startup/setup_app.hpp"

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

// How long the end waits for long-running commands before it leaves them to the system.
constexpr auto kTaskGrace = 3s;

// Returns only when the program could not be started again; after an update the updater
// starts it, and puts the earlier version back when the new one cannot start.
void restart(UpdaterService* updater, const std::filesystem::path& program,
             std::span<const std::string> arguments) {
  std::fflush(nullptr);
  std::cerr << "tessaryn: "
            << (updater != nullptr ? updater->restart(arguments)
                                   : restart_program(program, arguments))
            << std::endl;
}

}  // namespace

int run_desktop(const CommandLine& line, std::span<const std::string> arguments) {
  if (auto display = open_desktop_display(); !display) {
    if (line.screenshot) {
      std::cerr << "tessaryn: " << display.error() << "; no screenshot taken" << std::endl;
      return 1;
    }
    std::cerr << "tessaryn: " << display.error()
              << "; serving on the loopback interface instead (--serve)" << std::endl;
    return run_serve(line);
  }
  auto program = running_program();
  const GeneratedContext context = create_generated_context();
  std::optional<std::filesystem::path> data_directory;
  if (line.data_dir) data_directory = *line.data_dir;

  DesktopEnding ending;
  std::shared_ptr<UpdaterService> updater;
  {
    StartedApp app = setup_app(data_directory, std::cerr);
    AsyncRuntime runtime;
    DesktopWindowOptions options{.web_data_directory = app.stores->directory / "webview"};
    if (line.screenshot) {
      options.screenshot = *line.screenshot;
      // The smoke test checks that the page shows the window, not how soon: on a loaded
      // machine the page's process alone can take longer than the usual wait to start.
      options.show_timeout = std::chrono::seconds(60);
    }
    DesktopWindow window(
        context.config, *context.assets,
        [&app, &runtime](Invocation call) {
          return invoke_dispatcher(app.state, runtime, std::move(call));
        },
        options);
    if (program) {
      updater = std::make_shared<UpdaterService>(
          UpdaterService::Settings{.channel = context.config.updater,
                                   .current_version = context.config.version,
                                   .program_folder = program->parent_path(),
                                   .program_name = program->filename().string()},
          make_https_downloader());
      if (auto finished = updater->finish_earlier_install(); !finished) {
        std::cerr << "tessaryn: " << finished.error() << std::endl;
      }
      add_updater_services(window.bridge(), updater, std::string(context.config.version_text),
                           runtime);
    }
    ending = window.run();
    std::cout.flush();
    if (!runtime.wait_idle_for(kTaskGrace)) {
      // A long-running command is still at work; its stores' writes are crash-safe, so the
      // process ends (or restarts: the data directory's lock closes with it) without running
      // the destructors its threads still use.
      std::fflush(nullptr);
      if (ending.restart && program) restart(updater.get(), *program, arguments);
      std::_Exit(ending.exit_code);
    }
  }
  if (ending.restart) {
    if (!program) {
      std::cerr << "tessaryn: " << program.error() << "\n";
      return 1;
    }
    restart(updater.get(), *program, arguments);
    return 1;
  }
  return ending.exit_code;
}

}  // namespace tessaryn::app
