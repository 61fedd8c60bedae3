/*
 * Runs the optimizer and the search for alternatives on a stored school, validates its input and
 * exports the latest roster as PDFs. Optimizing and validating both load the current school and
 * build an OptimizerInput from it. A run also keeps the version it loaded and stamps it on the
 * roster, and the export uses a roster's version to load the matching state of the school. Each
 * step returns its error at once, so later steps can rely on the earlier results.
 */
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "application/src/service/school_service.hpp"
#include "application/src/validation/validate_input.hpp"
#include "exporters/src/export_roster_pdfs.hpp"
#include "optimizer/src/input/build_optimizer_input.hpp"
#include "optimizer/src/run/explore_alternatives.hpp"

namespace tessaryn::application {

using domain::EntityId;

namespace {

// Flooring to whole days gives the UTC date for times before 1970 too: -1 second falls on
// 1969-12-31, while a truncating cast would give 1970-01-01.
std::chrono::year_month_day utc_date_of(const domain::Timestamp& instant) {
  const std::chrono::sys_seconds at{std::chrono::seconds(instant.unix_seconds())};
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(at)};
}

// The picked folder must be named by an absolute path and exist: a relative one would land
// wherever the program happens to run.
ServiceResult<std::filesystem::path> export_folder(const std::string& output_folder) {
  const std::filesystem::path folder(output_folder);
  if (output_folder.empty() || !folder.is_absolute()) {
    return std::unexpected(ServiceError::invalid_argument(
        "the output folder must be an absolute path: " + output_folder));
  }
  // With an error_code, is_directory returns false instead of throwing when the system cannot
  // answer. A path that names a regular file also ends in the error below.
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return std::unexpected(
        ServiceError::invalid_argument("the output folder does not exist: " + output_folder));
  }
  return folder;
}

// Infeasible and Unknown results are answered but not stored.
bool worth_storing(const roster::RosterSolution& solution) {
  const roster::RosterStatus status = solution.metadata.status;
  return status != roster::RosterStatus::Infeasible && status != roster::RosterStatus::Unknown;
}

}  // namespace

std::expected<OptimizerRunResult, OptimizerRunFailure> SchoolService::run_optimizer(
    const optimizer::RosterOptimizer& optimizer, const OptimizerRunRequest& request) const {
  ServiceResult<PreparedOptimizerRun> prepared = prepare_optimizer_run(request.school);
  if (!prepared) return std::unexpected(prepared.error());
  std::optional<roster::RosterSolution> previous;
  // A saved roster that cannot be read does not stop the run; it just starts without a previous
  // one. The optimizer gets a pointer into this local, so it has to live until run_until returns.
  if (auto saved = get_saved_roster(request.school); saved) previous = std::move(*saved);

  // The sink is called one call at a time, and not after the run has returned.
  std::optional<std::string> solver_failure;
  const optimizer::ActivitySink activity = [&](const optimizer::OptimizerActivityEvent& event) {
    const auto* failed = std::get_if<optimizer::SolverFailed>(&event);
    // Keeps the first failure only: if "a" and then "b" are reported, "a" is returned. The event
    // is forwarded to the caller's sink in either case.
    if (failed != nullptr && !solver_failure) solver_failure = failed->message;
    if (request.activity) request.activity(event);
  };
  auto outcome =
      optimizer.run_until(prepared->input, optimizer_deadline(request.deadline), request.token,
                          previous ? &*previous : nullptr, request.progress, activity);
  if (!outcome) return std::unexpected(std::move(outcome.error()));
  OptimizerRunResult result{.roster = std::move(*outcome),
                            .solver_failure = std::move(solver_failure)};
  // An unstored roster is returned before the version is stamped, but still with any solver
  // failure.
  if (!worth_storing(result.roster)) return result;
  // This is the version the input was built from, not the newest one: if the school moves from 12
  // to 13 during the run, the roster is stamped 12.
  result.roster.version = prepared->version;
  ServiceResult<roster::RosterSolution> stored =
      save_optimizer_result(request.school, std::move(result.roster));
  if (!stored) return std::unexpected(stored.error());
  result.roster = std::move(*stored);
  return result;
}

// Input and version come from the same load, so the version names exactly the state the optimizer
// works on. Loading them separately could let a change slip in between.
ServiceResult<PreparedOptimizerRun> SchoolService::prepare_optimizer_run(
    const EntityId& school) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  return PreparedOptimizerRun{.input = optimizer::build_optimizer_input(loaded->school),
                              .version = loaded->version};
}

ServiceResult<optimizer::OptimizerInput> SchoolService::prepare_alternatives_run(
    const EntityId& school) const {
  ServiceResult<PreparedOptimizerRun> prepared = prepare_optimizer_run(school);
  if (!prepared) return std::unexpected(prepared.error());
  return std::move(prepared->input);
}

// The token is dereferenced, so the caller has to set it. The lists found are only returned;
// nothing is stored here.
std::expected<AlternativeRepairLists, OptimizerRunFailure> SchoolService::explore_alternatives(
    const AlternativesRequest& request) const {
  ServiceResult<optimizer::OptimizerInput> input = prepare_alternatives_run(request.school);
  if (!input) return std::unexpected(input.error());
  auto explored = optimizer::explore_alternatives(*input, optimizer::kExplorationPlan,
                                                  request.max_seconds, *request.token);
  if (!explored) return std::unexpected(std::move(explored.error()));
  return std::move(*explored);
}

ServiceResult<ValidationReport> SchoolService::validate_roster(const EntityId& school) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  return validate_input(optimizer::build_optimizer_input(loaded->school));
}

ServiceResult<exporters::ExportSummary> SchoolService::export_roster_pdfs(
    const EntityId& school, const std::string& output_folder,
    const exporters::ExportLabels& labels) const {
  ServiceResult<std::filesystem::path> folder = export_folder(output_folder);
  if (!folder) return std::unexpected(folder.error());
  ServiceResult<std::optional<roster::RosterSolution>> latest =
      from_store(rosters_.load_latest(school));
  if (!latest) return std::unexpected(latest.error());
  // There are two levels: the outer result fails when the store cannot be read, and the inner
  // optional is empty when there is no roster.
  if (!*latest) return std::unexpected(ServiceError::invalid_argument("no roster to export"));
  const roster::RosterSolution& solution = **latest;
  // The roster is drawn against the school it was computed for, since later edits may have removed
  // things it refers to. A roster without a version falls back to the current school.
  ServiceResult<persistence::LoadedSchool> loaded =
      solution.version ? from_store(schools_.load_at(school, *solution.version))
                       : from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  auto summary = exporters::export_roster_pdfs(loaded->school, solution, labels, *folder,
                                               utc_date_of(environment_.now()));
  if (!summary) {
    // Only the io kind becomes an export_io error; other kinds are reported as rendering failures.
    return std::unexpected(summary.error().kind == exporters::ExportError::Kind::io
                               ? ServiceError::export_io(summary.error().message)
                               : ServiceError::export_render(summary.error().message));
  }
  return std::move(*summary);
}

}  // namespace tessaryn::application
