#pragma once

#include <optional>
#include <string>

#include "domain/src/values/entity_id.hpp"

#include "optimizer/src/elastic/optimizer_events.hpp"

// The messages a running optimizer sends on its two channels, as compact JSON. Figures that
// are not finite are written as null; nothing else can fail.
namespace tessaryn::app::payloads {

// {"solutionIndex", "objectiveValue", "bestObjectiveBound", "elapsedSecs", "idealObjective",
// "worstObjective"}.
std::string solution_progress(const optimizer::SolutionProgressEvent& event);
// {"kind": the event's name, then its own keys}.
std::string optimizer_activity(const optimizer::OptimizerActivityEvent& event);
// {"schoolId", "maxSeconds" (null for no budget), "elapsedSecs"}: the run in progress.
std::string run_in_progress(const domain::EntityId& school, std::optional<double> budget_seconds,
                            double elapsed_secs);

}  // namespace tessaryn::app::payloads
