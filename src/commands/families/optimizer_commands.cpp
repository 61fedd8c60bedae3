#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "optimizer/src/run/explore_alternatives.hpp"
#include "optimizer/src/run/roster_optimizer.hpp"
#include "src/commands/families/command_families.hpp"
#include "src/commands/optimizer_budgets.hpp"
#include "src/commands/run_slot.hpp"
#include "src/commands/service_call.hpp"
#include "src/payloads/optimizer_progress_payloads.hpp"
#include "src/platform/folder_opener.hpp"

namespace tessaryn::app {
namespace {

using optimizer::CancelToken;
using optimizer::OptimizerRunError;
using roster::RosterSolution;

void reject_optimizer_error(Invocation& call, OptimizerError error) {
  call.reply.reject(optimizer_error_object(error));
}

OptimizerError setup_error(std::string text) {
  return OptimizerError{OptimizerError::Setup{std::move(text)}};
}

// The heavy part of a command, with any exception it throws turned into its text.
template <class Job>
auto run_job(Job&& job) -> std::expected<decltype(job()), std::string> {
  try {
    return std::expected<decltype(job()), std::string>(std::in_place, job());
  } catch (const std::exception& failure) {
    return std::unexpected(std::string(failure.what()));
  } catch (...) {
    return std::unexpected(std::string("unknown failure"));
  }
}

bool worth_storing(const RosterSolution& solution) {
  const roster::RosterStatus status = solution.metadata.status;
  return status != roster::RosterStatus::Infeasible && status != roster::RosterStatus::Unknown;
}

// The run's token is in the slot before the school is loaded, so a stop sent while the run
// prepares reaches it; the slot is emptied as soon as the optimizer has returned.
void run_optimizer(const AppState& state, Invocation& call) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, Required{"schoolId", arguments::entity_id},
                               Optional{"maxSeconds", arguments::seconds},
                               Required{"onProgress", arguments::channel_id},
                               Required{"onActivity", arguments::channel_id});
  if (!values) {
    call.reply.reject_text(values.error());
    return;
  }
  const auto& [school, max_seconds, progress_channel, activity_channel] = *values;

  const std::shared_ptr<CancelToken> token = CancelToken::create();
  if (!state.running_optimizer->claim(token)) {
    reject_optimizer_error(call, setup_error("the optimizer is already running"));
    return;
  }
  std::optional<RunSlotClaim> claim(std::in_place, state.running_optimizer, token);
  const std::optional<double> budget = run_budget_seconds(max_seconds);
  if (budget && *budget <= 0.0) token->cancel();

  auto prepared = state.service->prepare_optimizer_run(school);
  if (!prepared) {
    reject_optimizer_error(call, OptimizerError{prepared.error()});
    return;
  }
  // A previous roster that cannot be read only loses the run its hints.
  std::optional<RosterSolution> previous;
  if (auto saved = state.service->get_saved_roster(school); saved) previous = std::move(*saved);

  const Channel progress(call.channels, progress_channel);
  const Channel activity(call.channels, activity_channel);
  // A message the page can no longer receive is dropped; the run goes on.
  auto send_progress = [&progress](const optimizer::SolutionProgressEvent& event) {
    progress.send(payloads::solution_progress(event));
  };
  auto send_activity = [&activity](const optimizer::OptimizerActivityEvent& event) {
    activity.send(payloads::optimizer_activity(event));
  };
  auto outcome = run_job([&] {
    return state.optimizer->run(prepared->input, budget, token, previous ? &*previous : nullptr,
                                send_progress, send_activity);
  });
  claim.reset();

  if (!outcome) {
    reject_optimizer_error(call, setup_error("solver task failed: " + outcome.error()));
    return;
  }
  if (!*outcome) {
    reject_optimizer_error(call, setup_error(outcome->error().message()));
    return;
  }
  RosterSolution result = std::move(**outcome);
  if (!worth_storing(result)) {
    call.reply.resolve(payloads::roster_solution(result));
    return;
  }
  result.version = prepared->version;
  auto stored = state.service->save_optimizer_result(school, std::move(result));
  if (!stored) {
    reject_optimizer_error(call, OptimizerError{stored.error()});
    return;
  }
  call.reply.resolve(payloads::roster_solution(*stored));
}

void stop_optimizer(const AppState& state, Invocation& call) {
  state.running_optimizer->cancel();
  state.running_exploration->cancel();
  call.reply.resolve("null");
}

void explore_roster_alternatives(const AppState& state, Invocation& call) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, Required{"schoolId", arguments::entity_id},
                               Required{"maxSeconds", arguments::seconds});
  if (!values) {
    call.reply.reject_text(values.error());
    return;
  }
  const auto& [school, max_seconds] = *values;

  const std::shared_ptr<CancelToken> token = CancelToken::create();
  if (!state.running_exploration->claim(token)) {
    reject_optimizer_error(call, setup_error("the alternatives are already being explored"));
    return;
  }
  std::optional<RunSlotClaim> claim(std::in_place, state.running_exploration, token);
  auto input = state.service->prepare_alternatives_run(school);
  if (!input) {
    reject_optimizer_error(call, OptimizerError{input.error()});
    return;
  }
  constexpr std::uint32_t kLastRound = 2;
  auto outcome = run_job([&] {
    return optimizer::explore_alternatives(*input, kLastRound,
                                           exploration_round_seconds(max_seconds), *token);
  });
  claim.reset();

  if (!outcome) {
    reject_optimizer_error(call, setup_error(outcome.error()));
    return;
  }
  if (!*outcome) {
    reject_optimizer_error(call, setup_error(outcome->error().message()));
    return;
  }
  call.reply.resolve(payloads::repair_lists(**outcome));
}

void export_roster_pdfs(const AppState& state, Invocation& call) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, Required{"schoolId", arguments::entity_id},
                               Required{"outputDir", arguments::text},
                               Required{"labels", arguments::export_labels});
  if (!values) {
    call.reply.reject_text(values.error());
    return;
  }
  const auto& [school, output_folder, labels] = *values;
  auto outcome =
      run_job([&] { return state.service->export_roster_pdfs(school, output_folder, labels); });
  if (!outcome) {
    call.reply.reject(service_error_object(
        application::ServiceError::export_failure("export task failed: " + outcome.error())));
    return;
  }
  if (!*outcome) {
    call.reply.reject(service_error_object(outcome->error()));
    return;
  }
  call.reply.resolve((*outcome)->serialize());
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
      {"run_optimizer", CommandMode::long_running, run_optimizer},
      {"stop_optimizer", CommandMode::ordinary, stop_optimizer},
      {"explore_roster_alternatives", CommandMode::long_running, explore_roster_alternatives},
      {"export_roster_pdfs", CommandMode::long_running, export_roster_pdfs},
      {"reveal_path", CommandMode::ordinary, reveal_path},
  };
  return family;
}

}  // namespace tessaryn::app
