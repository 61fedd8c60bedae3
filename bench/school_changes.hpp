#pragma once

// What the generated schools are made of: changes made as recorded events would make them, and
// entity ids numbered by kind.

#include <cstdint>
#include <random>
#include <vector>

#include "domain/src/events/school_event.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::bench {

// Makes one change as a recorded event would; a refusal ends the benchmark.
void change(domain::School& school, domain::SchoolEventKind kind, const char* what);

// The id of the `number`th entity of a kind: the kind in the first byte, the number in the last
// four.
domain::EntityId numbered_id(std::uint32_t kind, std::uint32_t number);

// A Class slot of 50 minutes, numbered by its day and period, starting `start_minutes` after
// midnight.
domain::EntityId add_class_slot(domain::School& school, int day, int period,
                                std::uint32_t start_minutes);
// `count` subjects named "Subject 1" on.
std::vector<domain::EntityId> add_subjects(domain::School& school, int count);
// The teacher numbered `number`.
domain::EntityId add_teacher(domain::School& school, int number);
// `count` general rooms of capacity 30.
void add_general_rooms(domain::School& school, int count);
// The class group numbered `number`, of 20-28 students.
domain::EntityId add_class_group(domain::School& school, int number, std::mt19937& random);
// A weekly requirement of a class group with its teacher.
void assign_requirement(domain::School& school, const domain::EntityId& group,
                        const domain::EntityId& subject, int lessons,
                        const domain::EntityId& teacher);

}  // namespace tessaryn::bench
