/*
 * Turns each edit of a complementary activity into one SchoolEvent and passes it to change_school,
 * whose result is returned as it comes, be it a view or an error. Names and colours are checked
 * first, and a rejected one ends the call before any event is built. The two methods that bring in
 * an activity draw its id from environment_, while the others address one by the id the caller
 * passes. No method here looks at the school itself, so whether an activity id exists is not
 * decided at this level.
 */
#include <string>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::SchoolEvent;

ServiceResult<SchoolView> SchoolService::add_complementary_activity(const EntityId& school,
                                                                    const std::string& name) const {
  // The check comes before new_id, so a rejected name draws no id. The event carries the caller's
  // own text, not a result of the check.
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  const EntityId id = environment_.new_id();
  return change_school(
      school, SchoolEvent{domain::ComplementaryActivityAdded{.activity_id = id, .name = name}});
}

ServiceResult<SchoolView> SchoolService::create_complementary_activity(
    const EntityId& school, const NewComplementaryActivity& activity) const {
  if (auto checked = require_name(activity.name); !checked) {
    return std::unexpected(checked.error());
  }
  // Stays empty when the request has no colour, so the event can tell a missing colour from a
  // given one. A colour that is given but does not parse fails the whole call instead of being
  // dropped.
  std::optional<domain::SubjectColor> color;
  if (activity.color) {
    ServiceResult<domain::SubjectColor> parsed = parse_color_argument(*activity.color);
    if (!parsed) return std::unexpected(parsed.error());
    color = *parsed;
  }
  const std::optional<std::string> code = trim_optional_text(activity.code);
  const EntityId id = environment_.new_id();
  // All settings of the new activity go into a single event, so no follow-up calls are needed to
  // complete it. all_teachers and teacher_ids are passed side by side without being reconciled:
  // true with two ids reaches the event as exactly that.
  return change_school(school, SchoolEvent{domain::ComplementaryActivityCreated{
                                   .activity_id = id,
                                   .name = activity.name,
                                   .code = code,
                                   .color = color,
                                   .weekly_hours = activity.weekly_hours,
                                   .all_teachers = activity.all_teachers,
                                   .teacher_ids = activity.teacher_ids,
                                   .together = activity.together,
                                   .counts_as_teaching_load = activity.counts_as_teaching_load}});
}

ServiceResult<SchoolView> SchoolService::rename_complementary_activity(
    const EntityId& school, const EntityId& activity, const std::string& name) const {
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  return change_school(school, SchoolEvent{domain::ComplementaryActivityRenamed{
                                   .activity_id = activity, .name = name}});
}

ServiceResult<SchoolView> SchoolService::set_complementary_activity_code(
    const EntityId& school, const EntityId& activity, const std::string& code) const {
  return change_school(school, SchoolEvent{domain::ComplementaryActivityCodeChanged{
                                   .activity_id = activity, .code = code}});
}

ServiceResult<SchoolView> SchoolService::set_complementary_activity_color(
    const EntityId& school, const EntityId& activity, const std::string& color) const {
  ServiceResult<domain::SubjectColor> parsed = parse_color_argument(color);
  if (!parsed) return std::unexpected(parsed.error());
  return change_school(school, SchoolEvent{domain::ComplementaryActivityColorChanged{
                                   .activity_id = activity, .color = *parsed}});
}

ServiceResult<SchoolView> SchoolService::set_complementary_activity_weekly_hours(
    const EntityId& school, const EntityId& activity, std::int32_t weekly_hours) const {
  return change_school(school, SchoolEvent{domain::ComplementaryActivityWeeklyHoursSet{
                                   .activity_id = activity, .weekly_hours = weekly_hours}});
}

// The flag and the list share one event, so a caller who wants to alter one of them has to send
// both.
ServiceResult<SchoolView> SchoolService::set_complementary_activity_participants(
    const EntityId& school, const EntityId& activity, bool all_teachers,
    const std::vector<EntityId>& teacher_ids) const {
  return change_school(
      school,
      SchoolEvent{domain::ComplementaryActivityParticipantsSet{
          .activity_id = activity, .all_teachers = all_teachers, .teacher_ids = teacher_ids}});
}

ServiceResult<SchoolView> SchoolService::set_complementary_activity_scheduling(
    const EntityId& school, const EntityId& activity, bool together) const {
  // This event carries a scheduling value where the creation event carries the plain bool, so the
  // flag is converted here.
  return change_school(school, SchoolEvent{domain::ComplementaryActivitySchedulingSet{
                                   .activity_id = activity,
                                   .scheduling = domain::complementary_scheduling(together)}});
}

ServiceResult<SchoolView> SchoolService::set_complementary_activity_counts_as_teaching_load(
    const EntityId& school, const EntityId& activity, bool counts_as_teaching_load) const {
  return change_school(
      school, SchoolEvent{domain::ComplementaryActivityCountsAsTeachingLoadSet{
                  .activity_id = activity, .counts_as_teaching_load = counts_as_teaching_load}});
}

ServiceResult<SchoolView> SchoolService::remove_complementary_activity(
    const EntityId& school, const EntityId& activity) const {
  return change_school(school,
                       SchoolEvent{domain::ComplementaryActivityRemoved{.activity_id = activity}});
}

}  // namespace tessaryn::application
