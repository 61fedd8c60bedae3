#include "src/startup/desktop.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "src/commands/dispatcher.hpp"
#include "src/platform/desktop_instance.hpp"
#include "src/platform/desktop_window.hpp"
#include "src/platform/updater/updater_shell_services.hpp"
#include "src/startup/generated_context.hpp"
#include "src/startup/serve.hpp"
#include "src/startup/shutdown.hpp"
#include "src/state/setup_app.hpp"
#include "src/system/async_runtime.hpp"
#include "src/system/program_restart.hpp"

namespace tessaryn::app {
namespace {

// Starts the program again. After an update the updater starts the new version, and puts
// the earlier one back when the new one cannot start; `mode` says whether this process may
// wait for the new one to get through its start-up. Answers this process's exit status.
int restart(UpdaterService* updater, const std::filesystem::path& program,
            std::span<const std::string> arguments, UpdaterService::RestartMode mode) {
  std::fflush(nullptr);
  if (updater == nullptr) {
    std::cerr << "tessaryn: " << restart_program(program, arguments) << std::endl;
    return 1;
  }
  auto handed_over = updater->restart(arguments, mode);
  if (handed_over) return *handed_over;
  std::cerr << "tessaryn: " << handed_over.error() << std::endl;
  return 1;
}

}  // namespace

int run_desktop(const CommandLine& line, std::span<const std::string> arguments,
                const TerminationSignals& signals) {
  if (auto display = open_desktop_display(); !display) {
    if (line.screenshot) {
      std::cerr << "tessaryn: " << display.error() << "; no screenshot taken" << std::endl;
      return 1;
    }
    std::cerr << "tessaryn: " << display.error()
              << "; serving on the loopback interface instead (--serve)" << std::endl;
    return run_serve(line, signals);
  }
  std::optional<std::filesystem::path> named_directory;
  if (line.data_dir) named_directory = *line.data_dir;
  const std::filesystem::path data_directory = chosen_data_directory(named_directory);
  // Before the updater looks at an install: a later launch only asks for the running window.
  std::optional<DesktopInstance> instance = DesktopInstance::claim(data_directory);
  if (!instance->first()) {
    std::cerr << "tessaryn: already open on " << data_directory.string()
              << "; its window was brought to the front" << std::endl;
    return 0;
  }
  auto program = running_program();
  const GeneratedContext context = create_generated_context();
  std::shared_ptr<UpdaterService> updater;
  if (program) {
    updater = std::make_shared<UpdaterService>(
        UpdaterService::Settings{.channel = context.config.updater,
                                 .current_version = context.config.version,
                                 .program_folder = program->parent_path(),
                                 .program_name = program->filename().string()},
        make_https_downloader());
    // Before anything else of the start: a start of a new version that never got through
    // its start-up puts the earlier version back, which then starts instead.
    auto finished = updater->finish_earlier_install();
    if (!finished) {
      std::cerr << "tessaryn: " << finished.error() << std::endl;
    } else if (*finished == UpdaterService::StartAfterInstall::start_again) {
      std::cerr << "tessaryn: the new version did not get through its start-up last time; "
                   "starting the earlier version, which is back in place"
                << std::endl;
      std::fflush(nullptr);
      // The earlier version claims the directory for itself.
      instance.reset();
      std::cerr << "tessaryn: " << restart_program(*program, arguments) << std::endl;
    }
  }

  DesktopEnding ending;
  {
    StartedApp app = setup_app(data_directory, std::cerr);
    AsyncRuntime runtime;
    DesktopWindowOptions options{.web_data_directory = app.stores->directory / "webview",
                                 .termination_fd = signals.fd()};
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
    if (instance) {
      instance->on_later_launch([&window] {
        std::cerr << "tessaryn: a later launch on this data directory asked for the window"
                  << std::endl;
        window.bring_to_front();
      });
    }
    if (updater) {
      add_updater_services(window.bridge(), updater, std::string(context.config.version_text),
                           runtime);
      if (auto confirmed = updater->confirm_started(); !confirmed) {
        std::cerr << "tessaryn: " << confirmed.error() << std::endl;
      }
    }
    ending = window.run();
    // A launch from here on finds the directory's lock until this process has let go of it.
    instance.reset();
    std::cout.flush();
    if (!finish_long_running_commands(app.state, runtime)) {
      // The process ends (or restarts: the data directory's lock closes with it) without
      // running the destructors the command's thread still uses.
      std::fflush(nullptr);
      if (ending.restart && program) {
        // The command's thread still writes the data directory, whose lock ends with this
        // process: the new version can only start in its place.
        std::_Exit(
            restart(updater.get(), *program, arguments, UpdaterService::RestartMode::in_place));
      }
      std::_Exit(ending.exit_code);
    }
  }
  if (ending.restart) {
    if (!program) {
      std::cerr << "tessaryn: " << program.error() << "\n";
      return 1;
    }
    return restart(updater.get(), *program, arguments, UpdaterService::RestartMode::supervised);
  }
  return ending.exit_code;
}

}  // namespace tessaryn::app
