#pragma once

#include <cstdint>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/elective_block.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/school/roster_pin.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "exporters/src/schedule/export_labels.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "roster/src/edits/roster_edit_command.hpp"
#include "roster/src/repairs/roster_repair.hpp"

// Readers of the plain argument types, each with the failure texts the page is told.
namespace tessaryn::app::arguments {

// A UUID string in any of its text forms. Else "invalid type: ..., expected a formatted UUID
// string" or "UUID parsing failed: ...".
json::Result<domain::EntityId> entity_id(const json::Value& value);
json::Result<std::vector<domain::EntityId>> entity_ids(const json::Value& value,
                                                       const json::Context& context);
json::Result<std::string> text(const json::Value& value);
json::Result<bool> boolean(const json::Value& value);
json::Result<std::int32_t> i32(const json::Value& value);
json::Result<std::uint64_t> u64(const json::Value& value);
json::Result<std::uint64_t> usize(const json::Value& value);
// A JSON number of any form as seconds.
json::Result<double> seconds(const json::Value& value);
// "Monday" ... "Sunday", or {"Monday": null}.
json::Result<domain::DayOfWeek> day_of_week(const json::Value& value, const json::Context& context);
json::Result<std::vector<domain::DayOfWeek>> days_of_week(const json::Value& value,
                                                          const json::Context& context);
// "Soft", "Strong" or "Blocked", by the rules of the days.
json::Result<domain::TeacherSlotAvoidanceLevel> avoidance_level(const json::Value& value,
                                                                const json::Context& context);
// "Class" or "Break", by the rules of the days.
json::Result<domain::SlotKind> slot_kind(const json::Value& value, const json::Context& context);
// {"kind": "spread"} or {"kind": "fixedBlocks", "blocks": [...], "gaps": [...]}.
json::Result<domain::BlockPattern> block_pattern(const json::Value& value,
                                                 const json::Context& context);
// {"kind": "session", ...} or {"kind": "electiveBlockSlot", ...}.
json::Result<domain::RosterPin> roster_pin(const json::Value& value, const json::Context& context);
json::Result<std::vector<domain::RosterPin>> roster_pins(const json::Value& value,
                                                         const json::Context& context);
// The six settings, each taking its default when absent.
json::Result<domain::RosteringObjectives> rostering_objectives(const json::Value& value,
                                                               const json::Context& context);
// A repair the page received from the optimizer, sent back to apply it.
json::Result<roster::RosterRepair> roster_repair(const json::Value& value,
                                                 const json::Context& context);
// {"kind": "requirement", "classGroupId", "subjectId"} or {"kind": "electiveBlock",
// "blockId"}, named SimultaneousMemberDto and FollowsMemberDto in errors.
json::Result<std::vector<domain::SimultaneousMember>> simultaneous_members(
    const json::Value& value, const json::Context& context);
json::Result<domain::FollowsMember> follows_member(const json::Value& value,
                                                   const json::Context& context);
// {"subjectId", "teacherId" (null or absent: none), "coTeacherId" (the same)}, or the array
// form [subject, teacher, co-teacher].
json::Result<std::vector<domain::ElectiveSubjectAssignment>> elective_subject_assignments(
    const json::Value& value, const json::Context& context);
// One hand edit of a saved roster, its lessons named by RosterSessionRef and its slots by
// SlotRef ({"dayOfWeek", "start", "end"}; the times are read by the edit engine).
json::Result<roster::RosterEditCommand> roster_edit_command(const json::Value& value,
                                                            const json::Context& context);
// The 18 texts of an export, by key or in key order as an array.
json::Result<exporters::ExportLabels> export_labels(const json::Value& value,
                                                    const json::Context& context);
// A channel the page created: {"channel": N}.
json::Result<std::uint64_t> channel_id(const json::Value& value, const json::Context& context);

}  // namespace tessaryn::app::arguments
