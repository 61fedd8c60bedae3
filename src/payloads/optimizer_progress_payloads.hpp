#pragma once

#include <string>

#include "optimizer/src/elastic/optimizer_events.hpp"

// The messages a running optimizer sends on its two channels, as compact JSON. Figures that
// are not finite are written as null; nothing else can fail.
namespace tessaryn::app::payloads {

// {"solutionIndex", "objectiveValue", "bestObjectiveBound", "elapsedSecs", "idealObjective",
// "worstObjective"}.
std::string solution_progress(const optimizer::SolutionProgressEvent& event);
// {"kind": the event's name, then its own keys}.
std::string optimizer_activity(const optimizer::OptimizerActivityEvent& event);

}  // namespace tessaryn::app::payloads
