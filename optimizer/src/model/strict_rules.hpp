#pragma once

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_model.hpp"

namespace tessaryn::optimizer {

// Holds a built model to the rosters that keep every rule: every relaxation variable at zero,
// so that no lesson is dropped, no Blocked slot used, no room or pin broken. Then, for each
// class group and teacher whose lessons fill every slot they can use, or all but a few, rows
// that say how many of those slots are busy: implied by the lesson counts once nothing may be
// dropped, but beyond what a solver derives from the counts and the one-lesson-a-slot rules
// (a full week leaves no slot empty). False, and the model unchanged, when no roster can keep
// every rule because a count lies beyond what the week holds.
bool hold_every_rule(TimetableModel& model, const OptimizerInput& input);

}  // namespace tessaryn::optimizer
