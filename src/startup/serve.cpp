#include "src/startup/serve.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "src/commands/dispatcher.hpp"
#include "src/commands/run_slot.hpp"
#include "src/platform/async_runtime.hpp"
#include "src/platform/loopback_server.hpp"
#include "src/platform/random_token.hpp"
#include "src/platform/serial_executor.hpp"
#include "src/platform/termination_signals.hpp"
#include "src/startup/fatal_error.hpp"
#include "src/startup/generated_context.hpp"
#include "src/startup/setup_app.hpp"

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

// How long the end waits for long-running commands before it leaves them to the system.
constexpr auto kTaskGrace = 3s;

}  // namespace

int run_serve(const CommandLine& line) {
  block_termination_signals();
  const GeneratedContext context = create_generated_context();
  std::optional<std::filesystem::path> data_directory;
  if (line.data_dir) data_directory = *line.data_dir;
  StartedApp app = setup_app(data_directory, std::cerr);

  AsyncRuntime runtime;
  SerialExecutor commands;
  LoopbackServer server(*context.assets, [&](Invocation call, std::function<void()> not_found) {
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
  std::jthread signal_thread = wait_for_termination_signal([&] {
    server.stop();
    commands.stop();
  });
  commands.run();
  server_thread.join();
  signal_thread.join();

  std::cout.flush();
  // A run in progress ends with what it has found instead of running out its budget.
  app.state.running_optimizer->cancel();
  app.state.running_exploration->cancel();
  if (!runtime.wait_idle_for(kTaskGrace)) {
    // A long-running command is still at work; its stores' writes are crash-safe, so the
    // process ends without running the destructors its threads still use.
    std::fflush(nullptr);
    std::_Exit(0);
  }
  return 0;
}

}  // namespace tessaryn::app
