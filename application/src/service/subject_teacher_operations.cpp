/*
 * Turns requests about departments, subjects and teachers into one domain event apiece and hands
 * it to change_school, whose result goes back to the caller unchanged. Where a method checks a
 * name or parses a color, it does so first and returns the error at once, so no id is drawn and
 * change_school is not called. Methods that create something draw the new id from environment_ and
 * put it into the event, so the event itself carries the identity. Nothing is kept here between
 * calls.
 */
#include <string>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::SchoolEvent;

// The id is drawn once the name has passed, so a refused name uses up none. With a fixed new_id in
// a test, this keeps the sequence of ids predictable.
ServiceResult<SchoolView> SchoolService::add_department(const EntityId& school,
                                                        const std::string& name) const {
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  const EntityId id = environment_.new_id();
  return change_school(school,
                       SchoolEvent{domain::DepartmentAdded{.department_id = id, .name = name}});
}

// The event holds the department's id and the new name; the old name is not part of it.
ServiceResult<SchoolView> SchoolService::rename_department(const EntityId& school,
                                                           const EntityId& department,
                                                           const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(
      school, SchoolEvent{domain::DepartmentRenamed{.department_id = department, .to = new_name}});
}

// Sends the id alone. What becomes of subjects or teachers that refer to the department is left to
// the domain change.
ServiceResult<SchoolView> SchoolService::remove_department(const EntityId& school,
                                                           const EntityId& department) const {
  return change_school(school, SchoolEvent{domain::DepartmentRemoved{.department_id = department}});
}

// The short form of create_subject: the event has room for an id and a name, while code, color and
// department come in through the setters below.
ServiceResult<SchoolView> SchoolService::add_subject(const EntityId& school,
                                                     const std::string& name) const {
  const EntityId id = environment_.new_id();
  return change_school(school, SchoolEvent{domain::SubjectAdded{.subject_id = id, .name = name}});
}

ServiceResult<SchoolView> SchoolService::create_subject(
    const EntityId& school, const std::string& name, const std::optional<std::string>& code,
    const std::optional<std::string>& color, const std::optional<EntityId>& department) const {
  // Stays empty when no color was given, which is a valid request; a color that was given but
  // cannot be parsed ends the call instead of being dropped.
  std::optional<domain::SubjectColor> parsed_color;
  if (color) {
    ServiceResult<domain::SubjectColor> parsed = parse_color_argument(*color);
    if (!parsed) return std::unexpected(parsed.error());
    parsed_color = *parsed;
  }
  // Trimming cannot fail, unlike the color, so it needs no error path and an absent code goes
  // through the same call.
  const std::optional<std::string> trimmed_code = trim_optional_text(code);
  // Drawn after the last step here that can refuse the request.
  const EntityId id = environment_.new_id();
  // Designated initializers must follow the order in which the event declares its fields, so a
  // reordering there has to be repeated here.
  return change_school(school, SchoolEvent{domain::SubjectCreated{.subject_id = id,
                                                                  .name = name,
                                                                  .code = trimmed_code,
                                                                  .color = parsed_color,
                                                                  .department_id = department}});
}

ServiceResult<SchoolView> SchoolService::rename_subject(const EntityId& school,
                                                        const EntityId& subject,
                                                        const std::string& new_name) const {
  return change_school(school,
                       SchoolEvent{domain::SubjectRenamed{.subject_id = subject, .to = new_name}});
}

// The code goes into the event exactly as received.
ServiceResult<SchoolView> SchoolService::set_subject_code(const EntityId& school,
                                                          const EntityId& subject,
                                                          const std::string& code) const {
  return change_school(
      school, SchoolEvent{domain::SubjectCodeChanged{.subject_id = subject, .code = code}});
}

ServiceResult<SchoolView> SchoolService::set_subject_color(const EntityId& school,
                                                           const EntityId& subject,
                                                           const std::string& color) const {
  // The color is required here, so there is no empty case as in create_subject: the text either
  // parses or its error is returned before any change is tried.
  ServiceResult<domain::SubjectColor> parsed = parse_color_argument(color);
  if (!parsed) return std::unexpected(parsed.error());
  return change_school(
      school, SchoolEvent{domain::SubjectColorChanged{.subject_id = subject, .color = *parsed}});
}

// An empty department is a valid argument and travels on as an empty department_id, so one event
// type covers both having a department and having none.
ServiceResult<SchoolView> SchoolService::set_subject_department(
    const EntityId& school, const EntityId& subject,
    const std::optional<EntityId>& department) const {
  return change_school(school, SchoolEvent{domain::SubjectDepartmentSet{
                                   .subject_id = subject, .department_id = department}});
}

ServiceResult<SchoolView> SchoolService::remove_subject(const EntityId& school,
                                                        const EntityId& subject) const {
  return change_school(school, SchoolEvent{domain::SubjectRemoved{.subject_id = subject}});
}

// Two identifiers meet here: the drawn teacher_id, by which the other teacher methods address the
// teacher, and the caller's id_card, which is data and can be replaced through
// set_teacher_id_card.
ServiceResult<SchoolView> SchoolService::add_teacher(const EntityId& school,
                                                     const std::string& id_card,
                                                     const std::string& full_name) const {
  const EntityId id = environment_.new_id();
  return change_school(school, SchoolEvent{domain::TeacherAdded{
                                   .teacher_id = id, .id_card = id_card, .full_name = full_name}});
}

ServiceResult<SchoolView> SchoolService::rename_teacher(const EntityId& school,
                                                        const EntityId& teacher,
                                                        const std::string& new_name) const {
  // The name check comes before the event is built, as in the department methods.
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(school,
                       SchoolEvent{domain::TeacherRenamed{.teacher_id = teacher, .to = new_name}});
}

ServiceResult<SchoolView> SchoolService::set_teacher_id_card(const EntityId& school,
                                                             const EntityId& teacher,
                                                             const std::string& id_card) const {
  return change_school(
      school, SchoolEvent{domain::TeacherIdCardSet{.teacher_id = teacher, .id_card = id_card}});
}

// Works as set_subject_department does: an empty department is forwarded as such, not treated as a
// missing argument.
ServiceResult<SchoolView> SchoolService::set_teacher_department(
    const EntityId& school, const EntityId& teacher,
    const std::optional<EntityId>& department) const {
  return change_school(school, SchoolEvent{domain::TeacherDepartmentSet{
                                   .teacher_id = teacher, .department_id = department}});
}

// The count belongs to the pair of teacher and turn. It is forwarded as given, so a limit on it
// has to come from the domain change. Teacher and turn are both plain EntityId values, so the
// compiler does not notice if a caller swaps them.
ServiceResult<SchoolView> SchoolService::set_teacher_turn_on_call(const EntityId& school,
                                                                  const EntityId& teacher,
                                                                  const EntityId& turn,
                                                                  std::int32_t count) const {
  return change_school(school, SchoolEvent{domain::TeacherTurnOnCallSet{
                                   .teacher_id = teacher, .turn_id = turn, .count = count}});
}

// The level is mandatory for a single slot; taking an avoidance away is a separate event, sent by
// clear_teacher_slot_avoidance.
ServiceResult<SchoolView> SchoolService::set_teacher_slot_avoidance(
    const EntityId& school, const EntityId& teacher, const EntityId& time_slot,
    domain::TeacherSlotAvoidanceLevel level) const {
  return change_school(school,
                       SchoolEvent{domain::TeacherSlotAvoidanceSet{
                           .teacher_id = teacher, .time_slot_id = time_slot, .level = level}});
}

// Sends the whole list in one event and so makes one change_school call, not one per slot. Here
// the level may be empty, and it reaches the event in that state.
ServiceResult<SchoolView> SchoolService::set_teacher_slot_avoidances(
    const EntityId& school, const EntityId& teacher, const std::vector<EntityId>& time_slots,
    const std::optional<domain::TeacherSlotAvoidanceLevel>& level) const {
  return change_school(school,
                       SchoolEvent{domain::TeacherSlotAvoidancesSet{
                           .teacher_id = teacher, .time_slot_ids = time_slots, .level = level}});
}

// Needs no level: teacher and time slot together name the avoidance to clear.
ServiceResult<SchoolView> SchoolService::clear_teacher_slot_avoidance(
    const EntityId& school, const EntityId& teacher, const EntityId& time_slot) const {
  return change_school(school, SchoolEvent{domain::TeacherSlotAvoidanceCleared{
                                   .teacher_id = teacher, .time_slot_id = time_slot}});
}

// Class group, subject and teacher share the type EntityId, so their order at the call matters and
// a mix-up still compiles. The designated names below tie each one to its field.
ServiceResult<SchoolView> SchoolService::assign_teacher_to_class_group(
    const EntityId& school, const EntityId& class_group, const EntityId& subject,
    const EntityId& teacher) const {
  return change_school(
      school, SchoolEvent{domain::TeacherAssignedToClassGroup{
                  .class_group_id = class_group, .subject_id = subject, .teacher_id = teacher}});
}

ServiceResult<SchoolView> SchoolService::remove_teacher(const EntityId& school,
                                                        const EntityId& teacher) const {
  return change_school(school, SchoolEvent{domain::TeacherRemoved{.teacher_id = teacher}});
}

}  // namespace tessaryn::application
