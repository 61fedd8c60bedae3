#pragma once

#include <cstdint>
#include <unordered_map>

#include "domain/src/school/class_group.hpp"
#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer {

// Lessons per class group or teacher.
using Loads = std::unordered_map<EntityId, std::int64_t>;

// How often one lesson occupies each teacher: its teacher and co-teacher (once when they are
// the same); of a block, those of every subject that only one assignment names (a subject that
// more than one names is taught by any of them and counts for none).
using TeacherShares = std::unordered_map<EntityId, std::int64_t>;

TeacherShares requirement_teachers(const domain::WeeklySubjectRequirement& requirement);
TeacherShares block_teachers(const InputElectiveBlock& block);

// The lessons that must sit in a slot of each class group's week.
Loads class_group_loads(const OptimizerInput& input);

// The fewest slots in which each teacher teaches: the lessons of the requirements and elective
// subjects the teacher teaches or co-teaches.
Loads teacher_loads(const OptimizerInput& input);

}  // namespace tessaryn::optimizer
