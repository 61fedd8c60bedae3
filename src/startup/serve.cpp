#include "src/startup/serve.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "src/commands/dispatcher.hpp"
#include "src/platform/loopback_server.hpp"
#include "src/platform/loopback_shell_services.hpp"
#include "src/startup/generated_context.hpp"
#include "src/startup/shutdown.hpp"
#include "src/state/setup_app.hpp"
#include "src/system/async_runtime.hpp"
#include "src/system/fatal_error.hpp"
#include "src/system/random_token.hpp"
#include "src/system/serial_executor.hpp"

namespace tessaryn::app {

int run_serve(const CommandLine& line, const TerminationSignals& signals) {
  const GeneratedContext context = create_generated_context();
  std::optional<std::filesystem::path> data_directory;
  if (line.data_dir) data_directory = *line.data_dir;
  StartedApp app = setup_app(data_directory, std::cerr);

  AsyncRuntime runtime;
  SerialExecutor commands;
  LoopbackServer server(*context.assets, [&](Invocation call, std::function<void()> not_found) {
    if (answer_shell_service_over_loopback(context.config, line.export_dir, call)) return;
    auto shared = std::make_shared<Invocation>(std::move(call));
    // Dropped when the program is ending: the reply handle then rejects the call.
    commands.post([&app, &runtime, shared, not_found = std::move(not_found)] {
      if (!invoke_dispatcher(app.state, runtime, std::move(*shared))) not_found();
    });
  });

  auto token = new_random_token();
  if (!token) fatal_error("running the application failed: " + token.error());
  auto port = server.bind(line.port, *token);
  if (!port) fatal_error("running the application failed: " + port.error());
  std::cout << listening_line(*port, *token) << std::endl;

  std::jthread server_thread([&server] { server.run(); });
  std::jthread signal_thread([&] {
    signals.wait();
    // From here on new calls are refused; the ones taken are still answered.
    server.refuse_commands();
    commands.stop();
  });
  commands.run();
  // The server stays up until the long-running commands have answered their calls, and
  // until the answers being written have gone out.
  const bool idle = finish_long_running_commands(app.state, runtime);
  server.stop(kAnswerGrace);
  server_thread.join();
  signal_thread.join();
  std::cout.flush();
  if (!idle) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
  return 0;
}

}  // namespace tessaryn::app
