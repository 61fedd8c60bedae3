#include <string>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/recorded_change.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::School;
using domain::SchoolEvent;

ServiceResult<SchoolView> SchoolService::add_department(const EntityId& school,
                                                        const std::string& name) const {
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  const EntityId id = environment_.new_id();
  return change_school(school, [&](School& s) {
    return recorded(s.add_department(id, name),
                    domain::DepartmentAdded{.department_id = id, .name = name});
  });
}

ServiceResult<SchoolView> SchoolService::rename_department(const EntityId& school,
                                                           const EntityId& department,
                                                           const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(school, [&](School& s) {
    return recorded(s.rename_department(department, new_name),
                    domain::DepartmentRenamed{.department_id = department, .to = new_name});
  });
}

ServiceResult<SchoolView> SchoolService::remove_department(const EntityId& school,
                                                           const EntityId& department) const {
  return change_school(school, [&](School& s) {
    return recorded(s.remove_department(department),
                    domain::DepartmentRemoved{.department_id = department});
  });
}

ServiceResult<SchoolView> SchoolService::add_subject(const EntityId& school,
                                                     const std::string& name) const {
  const EntityId id = environment_.new_id();
  return change_school(school, [&](School& s) {
    return recorded(s.add_subject(id, name), domain::SubjectAdded{.subject_id = id, .name = name});
  });
}

ServiceResult<SchoolView> SchoolService::create_subject(
    const EntityId& school, const std::string& name, const std::optional<std::string>& code,
    const std::optional<std::string>& color, const std::optional<EntityId>& department) const {
  std::optional<domain::SubjectColor> parsed_color;
  if (color) {
    ServiceResult<domain::SubjectColor> parsed = parse_color_argument(*color);
    if (!parsed) return std::unexpected(parsed.error());
    parsed_color = *parsed;
  }
  const std::optional<std::string> trimmed_code = trim_optional_text(code);
  const EntityId id = environment_.new_id();
  return change_school(school, [&](School& s) -> ServiceResult<SchoolEvent> {
    if (auto added = from_domain(s.add_subject(id, name)); !added) {
      return std::unexpected(added.error());
    }
    if (trimmed_code) {
      if (auto set = from_domain(s.set_subject_code(id, *trimmed_code)); !set) {
        return std::unexpected(set.error());
      }
    }
    if (parsed_color) {
      if (auto set = from_domain(s.set_subject_color(id, *parsed_color)); !set) {
        return std::unexpected(set.error());
      }
    }
    domain::DomainResult last = {};
    if (department) last = s.set_subject_department(id, department);
    return recorded(last, domain::SubjectCreated{.subject_id = id,
                                                 .name = name,
                                                 .code = trimmed_code,
                                                 .color = parsed_color,
                                                 .department_id = department});
  });
}

ServiceResult<SchoolView> SchoolService::rename_subject(const EntityId& school,
                                                        const EntityId& subject,
                                                        const std::string& new_name) const {
  return change_school(school, [&](School& s) {
    return recorded(s.rename_subject(subject, new_name),
                    domain::SubjectRenamed{.subject_id = subject, .to = new_name});
  });
}

ServiceResult<SchoolView> SchoolService::set_subject_code(const EntityId& school,
                                                          const EntityId& subject,
                                                          const std::string& code) const {
  return change_school(school, [&](School& s) {
    return recorded(s.set_subject_code(subject, code),
                    domain::SubjectCodeChanged{.subject_id = subject, .code = code});
  });
}

ServiceResult<SchoolView> SchoolService::set_subject_color(const EntityId& school,
                                                           const EntityId& subject,
                                                           const std::string& color) const {
  ServiceResult<domain::SubjectColor> parsed = parse_color_argument(color);
  if (!parsed) return std::unexpected(parsed.error());
  return change_school(school, [&](School& s) {
    return recorded(s.set_subject_color(subject, *parsed),
                    domain::SubjectColorChanged{.subject_id = subject, .color = *parsed});
  });
}

ServiceResult<SchoolView> SchoolService::set_subject_department(
    const EntityId& school, const EntityId& subject,
    const std::optional<EntityId>& department) const {
  return change_school(school, [&](School& s) {
    return recorded(
        s.set_subject_department(subject, department),
        domain::SubjectDepartmentSet{.subject_id = subject, .department_id = department});
  });
}

ServiceResult<SchoolView> SchoolService::remove_subject(const EntityId& school,
                                                        const EntityId& subject) const {
  return change_school(school, [&](School& s) {
    return recorded(s.remove_subject(subject), domain::SubjectRemoved{.subject_id = subject});
  });
}

ServiceResult<SchoolView> SchoolService::add_teacher(const EntityId& school,
                                                     const std::string& id_card,
                                                     const std::string& full_name) const {
  const EntityId id = environment_.new_id();
  return change_school(school, [&](School& s) {
    return recorded(
        s.add_teacher(id, id_card, full_name),
        domain::TeacherAdded{.teacher_id = id, .id_card = id_card, .full_name = full_name});
  });
}

ServiceResult<SchoolView> SchoolService::rename_teacher(const EntityId& school,
                                                        const EntityId& teacher,
                                                        const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(school, [&](School& s) {
    return recorded(s.rename_teacher(teacher, new_name),
                    domain::TeacherRenamed{.teacher_id = teacher, .to = new_name});
  });
}

ServiceResult<SchoolView> SchoolService::set_teacher_id_card(const EntityId& school,
                                                             const EntityId& teacher,
                                                             const std::string& id_card) const {
  return change_school(school, [&](School& s) {
    return recorded(s.set_teacher_id_card(teacher, id_card),
                    domain::TeacherIdCardSet{.teacher_id = teacher, .id_card = id_card});
  });
}

ServiceResult<SchoolView> SchoolService::set_teacher_department(
    const EntityId& school, const EntityId& teacher,
    const std::optional<EntityId>& department) const {
  return change_school(school, [&](School& s) {
    return recorded(
        s.set_teacher_department(teacher, department),
        domain::TeacherDepartmentSet{.teacher_id = teacher, .department_id = department});
  });
}

ServiceResult<SchoolView> SchoolService::set_teacher_turn_on_call(const EntityId& school,
                                                                  const EntityId& teacher,
                                                                  const EntityId& turn,
                                                                  std::int32_t count) const {
  return change_school(school, [&](School& s) {
    return recorded(
        s.set_teacher_turn_on_call(teacher, turn, count),
        domain::TeacherTurnOnCallSet{.teacher_id = teacher, .turn_id = turn, .count = count});
  });
}

ServiceResult<SchoolView> SchoolService::set_teacher_slot_avoidance(
    const EntityId& school, const EntityId& teacher, const EntityId& time_slot,
    domain::TeacherSlotAvoidanceLevel level) const {
  return change_school(school, [&](School& s) {
    return recorded(s.set_teacher_slot_avoidance(teacher, time_slot, level),
                    domain::TeacherSlotAvoidanceSet{
                        .teacher_id = teacher, .time_slot_id = time_slot, .level = level});
  });
}

ServiceResult<SchoolView> SchoolService::set_teacher_slot_avoidances(
    const EntityId& school, const EntityId& teacher, const std::vector<EntityId>& time_slots,
    const std::optional<domain::TeacherSlotAvoidanceLevel>& level) const {
  return change_school(school, [&](School& s) {
    return recorded(s.set_teacher_slot_avoidances(teacher, time_slots, level),
                    domain::TeacherSlotAvoidancesSet{
                        .teacher_id = teacher, .time_slot_ids = time_slots, .level = level});
  });
}

ServiceResult<SchoolView> SchoolService::clear_teacher_slot_avoidance(
    const EntityId& school, const EntityId& teacher, const EntityId& time_slot) const {
  return change_school(school, [&](School& s) {
    return recorded(
        s.clear_teacher_slot_avoidance(teacher, time_slot),
        domain::TeacherSlotAvoidanceCleared{.teacher_id = teacher, .time_slot_id = time_slot});
  });
}

ServiceResult<SchoolView> SchoolService::assign_teacher_to_class_group(
    const EntityId& school, const EntityId& class_group, const EntityId& subject,
    const EntityId& teacher) const {
  return change_school(school, [&](School& s) {
    return recorded(
        s.assign_teacher_to_class_group(class_group, subject, teacher),
        domain::TeacherAssignedToClassGroup{
            .class_group_id = class_group, .subject_id = subject, .teacher_id = teacher});
  });
}

ServiceResult<SchoolView> SchoolService::remove_teacher(const EntityId& school,
                                                        const EntityId& teacher) const {
  return change_school(school, [&](School& s) {
    return recorded(s.remove_teacher(teacher), domain::TeacherRemoved{.teacher_id = teacher});
  });
}

}  // namespace tessaryn::application
