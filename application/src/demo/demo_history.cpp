/*
 * Produces a made-up past for a demo school: twelve dated events and three stored optimizer
 * results. Each event is applied to a private working copy and then appended, with a time counted
 * back from the base, so the list runs from oldest to newest. The results refer to positions in
 * that list: version 3, version 8 and the final length. Adding, removing or moving an event
 * therefore means checking those numbers, the restore event and the run times together.
 */
#include "application/src/demo/demo_history.hpp"

#include <algorithm>
#include <utility>

#include "application/src/demo/demo_ids.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::School;
using domain::SchoolEvent;
using domain::Timestamp;

namespace {

constexpr std::int64_t kMinutesPerDay = 24 * 60;

// Subtracts whole seconds and keeps the base's nanoseconds and offset, so 120 minutes take off
// 7200 seconds. If from_unix gives no value, base itself comes back.
Timestamp minutes_before(const Timestamp& base, std::int64_t minutes) {
  return Timestamp::from_unix(base.unix_seconds() - minutes * 60, base.nanosecond(),
                              base.offset_seconds())
      .value_or(base);
}

void push_demo_event(std::vector<DemoEvent>& events, School& working, const Timestamp& base,
                     std::int64_t minutes, domain::SchoolEventKind kind) {
  SchoolEvent event{std::move(kind)};
  // Replayed here only to follow the state the later events refer to; each is checked where it
  // is recorded.
  working.apply(event);
  // The event is moved from here, so it has to be applied to the working copy before this line.
  events.push_back({std::string(kDemoActor), minutes_before(base, minutes), std::move(event)});
}

domain::SubjectColor color(std::string_view hex) { return *domain::parse_color(hex); }

struct RunFigures {
  std::uint64_t version;
  roster::RosterStatus status;
  double objective;
  double worst;
  double elapsed_secs;
  std::int64_t minutes_ago;
  std::uint32_t placed;
  std::vector<roster::RosterRepair> repairs;
};

// Writes the same figures into the solution's metadata and the summary, so the two agree. The
// metadata is filled by position, so the order of its values matters.
DemoRosterResult demo_result(const Timestamp& base, std::uint32_t total, RunFigures run) {
  DemoRosterResult result;
  result.version = run.version;
  result.solution.metadata = {run.status, run.objective, 0.0, run.elapsed_secs, 0.0, run.worst};
  result.solution.version = run.version;
  result.solution.repairs = std::move(run.repairs);
  result.summary = {.version = run.version,
                    .status = run.status,
                    .objective_value = run.objective,
                    .best_objective_bound = 0.0,
                    .ideal_objective = 0.0,
                    .worst_objective = run.worst,
                    .elapsed_secs = run.elapsed_secs,
                    .solved_at = minutes_before(base, run.minutes_ago),
                    .sessions_placed = run.placed,
                    .sessions_total = total};
  return result;
}

}  // namespace

DemoHistory demo_extra_events(const School& school, const Timestamp& base) {
  const auto subjects = school.subjects();
  const auto teachers = school.teachers();
  const auto turns = school.turns();
  const auto groups = school.class_groups();
  std::vector<EntityId> class_slots;
  for (const auto* slot : school.schedule().time_slots()) {
    if (slot->kind == domain::SlotKind::Class) class_slots.push_back(slot->id);
  }
  // Covers the fixed indexes used below: subjects 0 to 2, teachers 0 and 1, turn 0, class slots 0
  // to 2 and requirements 0 and 1 of the first group. A new index needs a matching test here.
  if (groups.empty() || teachers.size() < 2 || subjects.size() < 3 || turns.empty() ||
      class_slots.size() < 3 || groups.front()->weekly_subject_requirements.size() < 2) {
    return {};
  }
  const domain::ClassGroup& group = *groups.front();
  const EntityId first_subject = group.weekly_subject_requirements[0].subject_id;
  const EntityId second_subject = group.weekly_subject_requirements[1].subject_id;
  const domain::Teacher* third_teacher = teachers.size() >= 3 ? teachers[2] : nullptr;

  School working = School::from_memento(school.to_memento());
  DemoHistory history;
  auto& events = history.events;
  using namespace domain;
  push_demo_event(events, working, base, 6 * kMinutesPerDay,
                  SubjectColorChanged{subjects[0]->id, color("#b5532f")});
  push_demo_event(events, working, base, 8000,
                  TeacherTurnOnCallSet{teachers[0]->id, turns[0]->id, 2});
  push_demo_event(events, working, base, 5 * kMinutesPerDay, ClassGroupSizeSet{group.id, 29});
  // Taken after exactly three events, while the group size is 29. The next event sets 25, and the
  // restore then carries this snapshot under the number 3; taken any later, it would no longer
  // match that number.
  SchoolMemento at_version_3 = working.to_memento();
  push_demo_event(events, working, base, 7100, ClassGroupSizeSet{group.id, 25});
  push_demo_event(events, working, base, 7000, StateRestored{3, std::move(at_version_3)});
  // The three land 5760, 5755 and 5750 minutes before base. They are events six to eight, so
  // version 8 of the second result is the state right after them.
  for (std::size_t i = 0; i < 3; ++i) {
    push_demo_event(
        events, working, base, 4 * kMinutesPerDay - 5 * static_cast<std::int64_t>(i),
        TeacherSlotAvoidanceSet{teachers[1]->id, class_slots[i], TeacherSlotAvoidanceLevel::Soft});
  }
  push_demo_event(events, working, base, 2 * kMinutesPerDay,
                  SubjectColorChanged{subjects[1]->id, color("#3f8a5c")});
  push_demo_event(events, working, base, 2 * kMinutesPerDay - 5,
                  SubjectColorChanged{subjects[2]->id, color("#8a5aa5")});
  push_demo_event(events, working, base, kMinutesPerDay,
                  RoomAdded{demo_id("demo:room:taller2"), "Taller 2", 30, {}});
  push_demo_event(
      events, working, base, 120,
      FollowsGroupAdded{demo_id("demo:follows:continuidad"), "Continuidad en " + group.name,
                        GroupMember::requirement(group.id, first_subject),
                        GroupMember::requirement(group.id, second_subject), true});

  const std::uint32_t total = roster::required_session_count(school);
  // With only two teachers, the repairs show the group's name and carry no teacher id.
  const std::string repair_teacher = third_teacher ? third_teacher->full_name : group.name;
  const std::optional<EntityId> repair_teacher_id =
      third_teacher ? std::optional(third_teacher->id) : std::nullopt;
  // The unblock repair names the last class period of the demo's Monday, so that applying it
  // finds a slot to unblock.
  std::vector<roster::RosterRepair> repairs = {
      roster::DropSessions{group.name + " · Refuerzo", 2, std::nullopt, std::nullopt, std::nullopt},
      roster::UnblockTeacherSlot{repair_teacher, static_cast<std::uint8_t>(DayOfWeek::Monday),
                                 "13:30", repair_teacher_id},
      roster::EaseDailyMinimum{repair_teacher, static_cast<std::uint8_t>(DayOfWeek::Wednesday), 1},
  };
  history.results.push_back(demo_result(
      base, total, {3, roster::RosterStatus::Optimal, 12, 25, 63, 5 * kMinutesPerDay, total, {}}));
  history.results.push_back(
      demo_result(base, total,
                  {8, roster::RosterStatus::Feasible, 40, 81, 5.3, 2 * kMinutesPerDay, total, {}}));
  // This run belongs to the newest version, which equals the event count, 12. The test on total
  // keeps the unsigned subtraction from wrapping: 100 sessions give 97 placed, 2 give 0.
  history.results.push_back(demo_result(base, total,
                                        {events.size(), roster::RosterStatus::Incomplete, 18, 37,
                                         150, 60, total >= 3 ? total - 3 : 0, std::move(repairs)}));
  return history;
}

}  // namespace tessaryn::application
