/*
 * Runs the configuration and asset lookup on a thread with a larger stack and returns the result
 * by value.
 */
#include "src/startup/generated_context.hpp"

#include "src/system/fatal_error.hpp"
#include "src/system/thread_name.hpp"

namespace tessaryn::app {

GeneratedContext create_generated_context() {
  constexpr std::size_t kContextStack = 8 * 1024 * 1024;
  GeneratedContext context;
  // Writing through the reference relies on the thread having finished before this call returns.
  auto ran = run_on_thread_with_stack("app-context", kContextStack, [&context] {
    context = GeneratedContext{.config = app_configuration(), .assets = &embedded_assets()};
  });
  if (!ran) fatal_error("unable to create thread with 8MiB stack: " + ran.error());
  return context;
}

}  // namespace tessaryn::app
