/*
 * Keeps the school's complementary activities, from creation with defaults through changes of
 * single properties to removal. Adding always succeeds and picks a code and color by looking at
 * the activities already present. The setters look the activity up by id and write after their
 * checks, so a refused call leaves it unchanged. Codes given through the setter must be unique
 * among activities, whereas names and colors may repeat.
 */
#include <algorithm>
#include <set>
#include <utility>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

void School::add_complementary_activity(const EntityId& id, std::string name) {
  std::set<SubjectColor> colors;
  std::set<SubjectCode> codes;
  // Colors and codes in use are gathered from complementary activities alone; those of subjects
  // play no part in the choice.
  for (const auto& [activity_id, activity] : complementary_activities_) {
    colors.insert(activity.color);
    codes.insert(activity.code);
  }
  const SubjectColor color = pick_default_color(colors);
  // The code has to be derived before the name is moved into the new activity below, as a
  // moved-from string no longer holds dependable text.
  SubjectCode code = derive_subject_code(name, std::nullopt, codes);
  // The defaults are one weekly hour, all teachers as participants, independent scheduling and no
  // share in the teaching load. The weekly hour matches the setter's rule that hours be positive.
  complementary_activities_[id] = ComplementaryActivity{id,
                                                        std::move(name),
                                                        std::move(code),
                                                        color,
                                                        1,
                                                        ComplementaryParticipants::all(),
                                                        ComplementaryScheduling::Independent,
                                                        false};
}

DomainResult School::rename_complementary_activity(const EntityId& id, std::string name) {
  ComplementaryActivity* activity = find_in(complementary_activities_, id);
  if (activity == nullptr) return domain_error(ComplementaryActivityNotFound);
  activity->name = std::move(name);
  return {};
}

DomainResult School::remove_complementary_activity(const EntityId& id) {
  // erase returns the number of entries removed, so 0 means the id was unknown.
  if (complementary_activities_.erase(id) == 0) return domain_error(ComplementaryActivityNotFound);
  return {};
}

DomainResult School::set_complementary_activity_code(const EntityId& id, std::string_view code) {
  auto parsed = parse_code(code);
  if (!parsed) return domain_error(InvalidComplementaryActivityCode);
  // Parsed codes are compared, not the raw text, so two spellings that parse to the same code
  // clash. The activity's own entry is left out, which lets it be given its present code again.
  // This runs before the lookup, so a clash is reported even for an unknown id.
  for (const auto& [activity_id, activity] : complementary_activities_) {
    if (activity_id != id && activity.code == *parsed) {
      return domain_error(DuplicatedComplementaryActivityCode);
    }
  }
  ComplementaryActivity* activity = find_in(complementary_activities_, id);
  if (activity == nullptr) return domain_error(ComplementaryActivityNotFound);
  activity->code = std::move(*parsed);
  return {};
}

DomainResult School::set_complementary_activity_color(const EntityId& id, SubjectColor color) {
  ComplementaryActivity* activity = find_in(complementary_activities_, id);
  if (activity == nullptr) return domain_error(ComplementaryActivityNotFound);
  activity->color = color;
  return {};
}

DomainResult School::set_complementary_activity_weekly_hours(const EntityId& id,
                                                             std::int32_t hours) {
  // Zero and negative hours are refused; no upper limit is applied here.
  if (hours <= 0) return domain_error(InvalidComplementaryWeeklyHours);
  ComplementaryActivity* activity = find_in(complementary_activities_, id);
  if (activity == nullptr) return domain_error(ComplementaryActivityNotFound);
  activity->weekly_hours = hours;
  return {};
}

// Participants are either a specific list of teachers or another kind that is stored as given. For
// a specific list, all teachers must exist, and repeats are dropped while the order of first
// appearance is kept: [T2, T1, T2] becomes [T2, T1].
DomainResult School::set_complementary_activity_participants(
    const EntityId& id, const ComplementaryParticipants& participants) {
  ComplementaryParticipants stored = participants;
  if (const ComplementaryParticipants::Specific* specific = participants.as_specific()) {
    std::vector<EntityId> teacher_ids;
    for (const EntityId& teacher_id : specific->teacher_ids) {
      if (!teachers_.contains(teacher_id)) return domain_error(TeacherNotFound);
      if (std::ranges::find(teacher_ids, teacher_id) == teacher_ids.end()) {
        teacher_ids.push_back(teacher_id);
      }
    }
    stored = ComplementaryParticipants::specific(std::move(teacher_ids));
  }
  ComplementaryActivity* activity = find_in(complementary_activities_, id);
  if (activity == nullptr) return domain_error(ComplementaryActivityNotFound);
  // The list is built in a local first, so an unknown teacher late in it leaves the former
  // participants intact.
  activity->participants = std::move(stored);
  return {};
}

DomainResult School::set_complementary_activity_scheduling(const EntityId& id,
                                                           ComplementaryScheduling scheduling) {
  ComplementaryActivity* activity = find_in(complementary_activities_, id);
  if (activity == nullptr) return domain_error(ComplementaryActivityNotFound);
  activity->scheduling = scheduling;
  return {};
}

DomainResult School::set_complementary_activity_counts_as_teaching_load(const EntityId& id,
                                                                        bool counts) {
  ComplementaryActivity* activity = find_in(complementary_activities_, id);
  if (activity == nullptr) return domain_error(ComplementaryActivityNotFound);
  activity->counts_as_teaching_load = counts;
  return {};
}

}  // namespace tessaryn::domain
