#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "optimizer/src/run/explore_alternatives.hpp"
#include "optimizer/src/run/roster_optimizer.hpp"
#include "src/commands/families/command_families.hpp"
#include "src/commands/optimizer_budgets.hpp"
#include "src/commands/service_call.hpp"
#include "src/payloads/optimizer_progress_payloads.hpp"
#include "src/state/run_slot.hpp"
#include "src/system/blocking_task.hpp"
#include "src/system/folder_opener.hpp"

namespace tessaryn::app {
namespace {

void reject_optimizer_error(Invocation& call, OptimizerError error) {
  call.reply.reject(optimizer_error_object(error));
}

OptimizerError setup_error(std::string text) {
  return OptimizerError{OptimizerError::Setup{std::move(text)}};
}

// The program's log line for a run whose solver machinery failed.
void log_run_failure(const domain::EntityId& school, const std::string& failure, bool roster_kept) {
  std::cerr << "tessaryn: the optimizer run of school " << school.to_string() << ": " << failure
            << (roster_kept ? " (the roster found before it is kept)" : "") << std::endl;
}

// The run's token is in the slot from its admission, before the school is loaded, so a stop
// dispatched after the run's request reaches it; the slot is emptied as soon as the run has
// returned, before it is answered.
void run_admitted_optimizer(const AppState& state, Invocation& call,
                            application::OptimizerRunRequest request,
                            std::uint64_t progress_channel, std::uint64_t activity_channel,
                            std::shared_ptr<RunSlotClaim> claim) {
  const Channel progress(call.channels, progress_channel);
  const Channel activity(call.channels, activity_channel);
  // A message the page can no longer receive is dropped; the run goes on.
  request.progress = [&progress](const optimizer::SolutionProgressEvent& event) {
    progress.send(payloads::solution_progress(event));
  };
  request.activity = [&activity](const optimizer::OptimizerActivityEvent& event) {
    activity.send(payloads::optimizer_activity(event));
  };
  request.token = claim->token();
  auto outcome =
      run_blocking_task([&] { return state.service->run_optimizer(*state.optimizer, request); });
  claim.reset();

  if (!outcome) {
    log_run_failure(request.school, "solver task failed: " + outcome.error(), false);
    call.reply.reject(*task_failure_object(call.command, outcome.error()));
    return;
  }
  if (!*outcome) {
    const application::OptimizerRunFailure& failure = outcome->error();
    if (const application::ServiceError* service = failure.service_error()) {
      reject_optimizer_error(call, OptimizerError{*service});
    } else {
      if (failure.engine_failure()) {
        log_run_failure(request.school, failure.optimizer_message(), false);
      }
      reject_optimizer_error(call, setup_error(failure.optimizer_message()));
    }
    return;
  }
  const application::OptimizerRunResult& result = **outcome;
  if (result.solver_failure) log_run_failure(request.school, *result.solver_failure, true);
  call.reply.resolve(payloads::optimizer_run_answer(result));
}

std::optional<CommandJob> admit_run_optimizer(const AppState& state, Invocation& call) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, Required{"schoolId", arguments::entity_id},
                               Optional{"maxSeconds", arguments::seconds},
                               Required{"onProgress", arguments::channel_id},
                               Required{"onActivity", arguments::channel_id});
  if (!values) {
    call.reply.reject_text(values.error());
    return std::nullopt;
  }
  const auto& [school, max_seconds, progress_channel, activity_channel] = *values;
  auto claim = RunSlotClaim::claim(state.running_optimizer);
  if (claim == nullptr) {
    reject_optimizer_error(call, setup_error("the optimizer is already running"));
    return std::nullopt;
  }
  // The budget counts from the command's start.
  application::OptimizerRunRequest request{.school = school};
  if (const std::optional<double> budget = run_budget_seconds(max_seconds)) {
    if (*budget <= 0.0) claim->token()->cancel();
    request.deadline =
        application::RunClock::now() + std::chrono::duration_cast<application::RunClock::duration>(
                                           std::chrono::duration<double>(*budget));
  }
  return [&state, request = std::move(request), progress_channel, activity_channel,
          claim = std::move(claim)](Invocation& call) mutable {
    run_admitted_optimizer(state, call, std::move(request), progress_channel, activity_channel,
                           std::exchange(claim, nullptr));
  };
}

void stop_optimizer(const AppState& state, Invocation& call) {
  state.running_optimizer->cancel();
  state.running_exploration->cancel();
  call.reply.resolve("null");
}

void explore_admitted_alternatives(const AppState& state, Invocation& call, domain::EntityId school,
                                   double max_seconds, std::shared_ptr<RunSlotClaim> claim) {
  auto input = state.service->prepare_alternatives_run(school);
  if (!input) {
    reject_optimizer_error(call, OptimizerError{input.error()});
    return;
  }
  constexpr std::uint32_t kLastRound = 2;
  auto outcome = run_blocking_task([&] {
    return optimizer::explore_alternatives(*input, kLastRound,
                                           exploration_round_seconds(max_seconds), *claim->token());
  });
  claim.reset();

  if (!outcome) {
    call.reply.reject(*task_failure_object(call.command, outcome.error()));
    return;
  }
  if (!*outcome) {
    reject_optimizer_error(call, setup_error(outcome->error().message()));
    return;
  }
  call.reply.resolve(payloads::repair_lists(**outcome));
}

std::optional<CommandJob> admit_explore_roster_alternatives(const AppState& state,
                                                            Invocation& call) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, Required{"schoolId", arguments::entity_id},
                               Required{"maxSeconds", arguments::seconds});
  if (!values) {
    call.reply.reject_text(values.error());
    return std::nullopt;
  }
  const auto& [school, max_seconds] = *values;
  auto claim = RunSlotClaim::claim(state.running_exploration);
  if (claim == nullptr) {
    reject_optimizer_error(call, setup_error("the alternatives are already being explored"));
    return std::nullopt;
  }
  return [&state, school, max_seconds, claim = std::move(claim)](Invocation& call) mutable {
    explore_admitted_alternatives(state, call, school, max_seconds, std::exchange(claim, nullptr));
  };
}

void export_admitted_roster_pdfs(const AppState& state, Invocation& call, domain::EntityId school,
                                 const std::string& output_folder,
                                 const exporters::ExportLabels& labels) {
  auto outcome = run_blocking_task(
      [&] { return state.service->export_roster_pdfs(school, output_folder, labels); });
  if (!outcome) {
    call.reply.reject(*task_failure_object(call.command, outcome.error()));
    return;
  }
  if (!*outcome) {
    call.reply.reject(service_error_object(outcome->error()));
    return;
  }
  call.reply.resolve((*outcome)->serialize());
}

std::optional<CommandJob> admit_export_roster_pdfs(const AppState& state, Invocation& call) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, Required{"schoolId", arguments::entity_id},
                               Required{"outputDir", arguments::text},
                               Required{"labels", arguments::export_labels});
  if (!values) {
    call.reply.reject_text(values.error());
    return std::nullopt;
  }
  return [&state, values = std::move(*values)](Invocation& call) {
    const auto& [school, output_folder, labels] = values;
    export_admitted_roster_pdfs(state, call, school, output_folder, labels);
  };
}

void reveal_path(const AppState& state, Invocation& call) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, Required{"path", arguments::text});
  if (!values) {
    call.reply.reject_text(values.error());
    return;
  }
  const std::string& path = std::get<0>(*values);
  auto opened = state.folder_opener->open(path);
  if (!opened) {
    call.reply.reject_text("could not open " + path + ": " + opened.error());
    return;
  }
  call.reply.resolve("null");
}

}  // namespace

const CommandFamily& optimizer_commands() {
  static const CommandFamily family = {
      {"run_optimizer", nullptr, admit_run_optimizer},
      {"stop_optimizer", stop_optimizer},
      {"explore_roster_alternatives", nullptr, admit_explore_roster_alternatives},
      {"export_roster_pdfs", nullptr, admit_export_roster_pdfs},
      {"reveal_path", reveal_path},
  };
  return family;
}

}  // namespace tessaryn::app
