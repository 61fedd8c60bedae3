#pragma once

#include <unordered_map>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_model.hpp"

namespace tessaryn::optimizer {

// The teachers with more lessons than slots that are not Blocked (or with runs of fixed blocks
// beyond the room their Blocked slots leave, teacher_runs_beyond_blocked_slots), and the class
// groups with more lessons than usable slots, each with by how many: no roster keeps every
// rule, and these say which must bend.
struct Overloads {
  using Excess = std::unordered_map<EntityId, std::int64_t>;
  Excess teachers;
  // Those of them with more lessons than every slot they could teach in, Blocked ones too, by
  // how many.
  Excess teachers_beyond_every_slot;
  Excess class_groups;
  // Whether some teacher's excess counts the runs of fixed blocks beyond the room between the
  // teacher's Blocked slots.
  bool block_runs = false;

  bool empty() const { return teachers.empty() && class_groups.empty(); }
  // Whether some lessons must be missing, not only Blocked slots used.
  bool lessons_must_drop() const {
    return !teachers_beyond_every_slot.empty() || !class_groups.empty();
  }
};

// Counted from the slots where the built model can place each one's lessons.
Overloads overloads(const TimetableModel& model, const OptimizerInput& input);

// The overloads with every teacher's Blocked slots exempt as well: a search held to every rule
// but the Blocked slots, the rows of the excess unchanged.
Overloads with_every_blocked_slot_exempt(Overloads overloaded, const OptimizerInput& input);

// Holds a built model to the rosters that keep every rule: every relaxation variable at zero,
// so that no lesson is dropped, no Blocked slot used, no room or pin broken. Then, for each
// class group and teacher whose lessons fill every slot they can use, or all but a few, rows
// that say how many of those slots are busy: implied by the lesson counts once nothing may be
// dropped, but beyond what a solver derives from the counts and the one-lesson-a-slot rules
// (a full week leaves no slot empty). False, and the model unchanged, when no roster can keep
// every rule because a count lies beyond what the week holds.
// With `exempt`, every rule but those the overloaded must bend: an overloaded teacher's Blocked
// slots may be used, and the lessons of a class group or teacher beyond every slot may be
// missing, as many as the counts leave no room for; no row of busy slots is added for anyone
// whose lessons may then be missing.
bool hold_every_rule(TimetableModel& model, const OptimizerInput& input,
                     const Overloads& exempt = {});

}  // namespace tessaryn::optimizer
