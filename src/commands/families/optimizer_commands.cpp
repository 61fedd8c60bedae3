/*
 * Runs the long optimizer, exploration and PDF export work, and the short commands that stop,
 * describe or follow a run. A long command has two stages: an admit function reads the arguments,
 * takes a slot where one is needed and returns a job, and the job does the blocking work and
 * answers. An admit function that returns no job has already answered or has handed the reply on.
 * The running_optimizer slot ties the commands together: a run claims it with its audience, stop
 * cancels through it, and get and follow find the audience in it.
 */
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "optimizer/src/run/roster_optimizer.hpp"
#include "src/commands/families/command_families.hpp"
#include "src/commands/optimizer_budgets.hpp"
#include "src/commands/service_call.hpp"
#include "src/payloads/optimizer_progress_payloads.hpp"
#include "src/state/run_audience.hpp"
#include "src/state/run_slot.hpp"
#include "src/system/blocking_task.hpp"
#include "src/system/folder_opener.hpp"

namespace tessaryn::app {
namespace {

void reject_optimizer_error(Invocation& call, OptimizerError error) {
  call.reply.reject(optimizer_error_object(error));
}

// A RunEnd holds either the JSON text of a success or an error object, so the caller of a run and
// its followers can be answered from the same value.
void answer(ReplyHandle& reply, const RunEnd& end) {
  if (const auto* resolved = std::get_if<std::string>(&end)) {
    reply.resolve(*resolved);
  } else {
    reply.reject(std::get<json::Value>(end));
  }
}

// Plain text is carried as a Setup error, which gives refusals and failed tasks the same error
// shape as the optimizer's other errors.
OptimizerError setup_error(std::string text) {
  return OptimizerError{OptimizerError::Setup{std::move(text)}};
}

// The error objects of the long-running commands whose task threw, could not start, or failed.
json::Value solver_task_failure(const std::string& reason) {
  return optimizer_error_object(setup_error("solver task failed: " + reason));
}
// The reason is passed on without a prefix, unlike in the two functions around it.
json::Value exploration_task_failure(const std::string& reason) {
  return optimizer_error_object(setup_error(reason));
}
// An export is reported as a service error, not an optimizer error, so its callers see the same
// shape here as when the service itself refuses the export.
json::Value export_task_failure(const std::string& reason) {
  return service_error_object(
      application::ServiceError::export_failure("export task failed: " + reason));
}

// The program's log line for a run whose solver machinery failed.
void log_run_failure(const domain::EntityId& school, const std::string& failure, bool roster_kept) {
  std::cerr << "tessaryn: the optimizer run of school " << school.to_string() << ": " << failure
            << (roster_kept ? " (the roster found before it is kept)" : "") << std::endl;
}

// The error object of a run or an exploration that failed: the service's error, or the
// optimizer's text.
json::Value run_failure_object(const application::OptimizerRunFailure& failure) {
  // The service error is tried first; the optimizer's text is read when that pointer is null.
  if (const application::ServiceError* service = failure.service_error()) {
    return optimizer_error_object(OptimizerError{*service});
  }
  return optimizer_error_object(setup_error(failure.optimizer_message()));
}

// How the run's outcome answers its caller (and its followers).
RunEnd run_end(const domain::EntityId& school, const auto& outcome) {
  // The outcome has two layers. The outer one fails when the task itself did not complete, the
  // inner one when the service returned a failure.
  if (!outcome) {
    log_run_failure(school, "solver task failed: " + outcome.error(), false);
    return solver_task_failure(outcome.error());
  }
  if (!*outcome) {
    const application::OptimizerRunFailure& failure = outcome->error();
    // Engine failures alone are logged; other failures, such as a service error, go to the caller
    // without a log line.
    if (failure.engine_failure()) log_run_failure(school, failure.optimizer_message(), false);
    return run_failure_object(failure);
  }
  const application::OptimizerRunResult& result = **outcome;
  // A solver failure can come with a usable roster. It is logged, but the call still succeeds with
  // that roster.
  if (result.solver_failure) log_run_failure(school, *result.solver_failure, true);
  return payloads::optimizer_run_answer(result);
}

// The run's token is in the slot from its admission, before the school is loaded, so a stop
// dispatched after the run's request reaches it; the slot is emptied as soon as the run has
// returned, before it is answered. Its messages and its answer also go to the pages that
// follow it.
void run_admitted_optimizer(const AppState& state, Invocation& call,
                            application::OptimizerRunRequest request,
                            std::uint64_t progress_channel, std::uint64_t activity_channel,
                            std::shared_ptr<RunSlotClaim> claim,
                            std::shared_ptr<RunAudience> audience) {
  const Channel progress(call.channels, progress_channel);
  const Channel activity(call.channels, activity_channel);
  // A message the page can no longer receive is dropped; the run goes on.
  request.progress = [&progress, &audience](const optimizer::SolutionProgressEvent& event) {
    std::string message = payloads::solution_progress(event);
    // The audience comes first because the next line moves the message away.
    audience->send_progress(message);
    progress.send(std::move(message));
  };
  request.activity = [&activity, &audience](const optimizer::OptimizerActivityEvent& event) {
    std::string message = payloads::optimizer_activity(event);
    audience->send_activity(message);
    activity.send(std::move(message));
  };
  request.token = claim->token();
  auto outcome =
      run_blocking_task([&] { return state.service->run_optimizer(*state.optimizer, request); });
  // Releasing the claim before the answer lets a page start a new run as soon as it hears of the
  // end of this one.
  claim.reset();

  const RunEnd end = run_end(request.school, outcome);
  audience->end(end);
  answer(call.reply, end);
}

// Reads the arguments before claiming, so a malformed request never occupies the slot. The
// refusals answer here and return no job.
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
  const std::optional<double> budget = run_budget_seconds(max_seconds);
  auto audience = std::make_shared<RunAudience>(RunDescription{
      .school = school, .budget_seconds = budget, .started = std::chrono::steady_clock::now()});
  // The audience goes into the slot with the claim, so a page can find it before the job has
  // begun.
  auto claim = RunSlotClaim::claim(state.running_optimizer, audience);
  if (claim == nullptr) {
    reject_optimizer_error(call, setup_error("the optimizer is already running"));
    return std::nullopt;
  }
  // The budget counts from the command's start.
  application::OptimizerRunRequest request{.school = school};
  if (budget) {
    // A budget of zero or less still admits the run, but with its token already cancelled.
    if (*budget <= 0.0) claim->token()->cancel();
    // The budget is turned into a point in time. With 2.5 seconds the deadline lies 2.5 seconds
    // after now, cut to whole clock ticks.
    request.deadline = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<optimizer::RunInstant::duration>(
                           std::chrono::duration<double>(*budget));
  }
  // The job owns the claim, which keeps the slot taken until it runs. It is mutable so that it can
  // give its captures away; a claim left in the closure would outlast the reset after the run. The
  // state is held by reference and must outlive the job.
  return [&state, request = std::move(request), progress_channel, activity_channel,
          claim = std::move(claim), audience = std::move(audience)](Invocation& call) mutable {
    run_admitted_optimizer(state, call, std::move(request), progress_channel, activity_channel,
                           std::exchange(claim, nullptr), std::move(audience));
  };
}

// Cancels through both slots, so one command serves runs and explorations alike. The answer is
// null either way and does not tell whether anything was in progress.
void stop_optimizer(const AppState& state, Invocation& call) {
  state.running_optimizer->cancel();
  state.running_exploration->cancel();
  call.reply.resolve("null");
}

// The optimizer run in progress, for a page that did not start it: null, or its school, its
// budget (null for none) and the seconds since it was admitted.
void get_optimizer_run(const AppState& state, Invocation& call) {
  // The shared pointer keeps the description alive even if the run ends while this call is being
  // answered.
  const std::shared_ptr<RunAudience> audience = state.running_optimizer->audience();
  if (audience == nullptr) {
    call.reply.resolve("null");
    return;
  }
  const RunDescription& run = audience->description();
  call.reply.resolve(payloads::run_in_progress(
      run.school, run.budget_seconds,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count()));
}

// Follows the optimizer run in progress: its messages so far and from now on, on the two
// channels, and its answer as this call's answer; null at once when no run is in progress.
std::optional<CommandJob> admit_follow_optimizer_run(const AppState& state, Invocation& call) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, Required{"onProgress", arguments::channel_id},
                               Required{"onActivity", arguments::channel_id});
  if (!values) {
    call.reply.reject_text(values.error());
    return std::nullopt;
  }
  const auto& [progress_channel, activity_channel] = *values;
  const std::shared_ptr<RunAudience> audience = state.running_optimizer->audience();
  if (audience == nullptr) {
    call.reply.resolve("null");
    return std::nullopt;
  }
  const Channel progress(call.channels, progress_channel);
  const Channel activity(call.channels, activity_channel);
  // The reply leaves the call here, because the answer comes when the run ends, after this
  // function has returned. It is shared between the end callback and the fallback below.
  auto reply = std::make_shared<ReplyHandle>(std::move(call.reply));
  RunFollower follower{
      .progress = [progress](const std::string& json) { progress.send(json); },
      .activity = [activity](const std::string& json) { activity.send(json); },
      .end = [reply](const RunEnd& end) { answer(*reply, end); },
  };
  // The audience can decline the follower although it was found in the slot a moment ago. The call
  // is then answered as if no run were in progress.
  if (!audience->follow(std::move(follower))) reply->resolve("null");
  return std::nullopt;
}

// Works like run_admitted_optimizer without an audience: the limit is passed as seconds and not as
// a deadline, and the slot is released before the answer.
void explore_admitted_alternatives(const AppState& state, Invocation& call, domain::EntityId school,
                                   double max_seconds, std::shared_ptr<RunSlotClaim> claim) {
  const application::AlternativesRequest request{
      .school = school, .max_seconds = max_seconds, .token = claim->token()};
  auto outcome = run_blocking_task([&] { return state.service->explore_alternatives(request); });
  claim.reset();

  if (!outcome) {
    call.reply.reject(exploration_task_failure(outcome.error()));
    return;
  }
  if (!*outcome) {
    call.reply.reject(run_failure_object(outcome->error()));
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
  // Explorations have a slot of their own, so one can be admitted while an optimizer run is in
  // progress.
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
  // No slot is claimed and no token is passed, so stop_optimizer does not reach an export.
  auto outcome = run_blocking_task(
      [&] { return state.service->export_roster_pdfs(school, output_folder, labels); });
  if (!outcome) {
    call.reply.reject(export_task_failure(outcome.error()));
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
  // The job takes over the whole tuple, since the text and the labels must outlast this function;
  // the names inside refer to that copy.
  return [&state, values = std::move(*values)](Invocation& call) {
    const auto& [school, output_folder, labels] = values;
    export_admitted_roster_pdfs(state, call, school, output_folder, labels);
  };
}

// Answers within the handler, without a job. Failures are plain text, for example "could not open
// /out: denied" for the path /out and the reason denied.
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
  // Commands that answer directly give one handler. The others put null there and name an admit
  // function, followed by a function that builds the error for a failed task; follow_optimizer_run
  // has none because it never returns a job.
  static const CommandFamily family = {
      {"run_optimizer", nullptr, admit_run_optimizer, solver_task_failure},
      {"stop_optimizer", stop_optimizer},
      {"get_optimizer_run", get_optimizer_run},
      {"follow_optimizer_run", nullptr, admit_follow_optimizer_run},
      {"explore_roster_alternatives", nullptr, admit_explore_roster_alternatives,
       exploration_task_failure},
      {"export_roster_pdfs", nullptr, admit_export_roster_pdfs, export_task_failure},
      {"reveal_path", reveal_path},
  };
  return family;
}

}  // namespace tessaryn::app
