/*
 * Builds a complete example school by turning the rows of the data tables into domain events, each
 * checked as it is applied. DemoBuilder runs its steps in a fixed order, and the first one that
 * fails ends the build with a text message. Entities get ids derived from text keys, and later
 * steps find them again through name-to-id maps. Teachers are shared out by pick_teacher, which
 * reads the running load that add_load raises, so the order of steps and table rows decides who
 * teaches what.
 */
#include "application/src/demo/demo_school.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "application/src/demo/demo_ids.hpp"
#include "application/src/demo/demo_school_data.hpp"
#include "domain/src/events/school_event.hpp"

namespace tessaryn::application {

using domain::DayOfWeek;
using domain::DomainResult;
using domain::EntityId;
using domain::School;
using domain::SlotKind;
using domain::TimeOfDay;
namespace data = demo_data;

namespace {

using Step = std::expected<void, std::string>;

// The parts joined into one text.
template <typename... Parts>
std::string cat(const Parts&... parts) {
  // Each part has to convert to string_view, so a number goes through to_string or zero_padded
  // first and a single char through std::string(1, letter).
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}

// The number in decimal with leading zeros up to `width` digits.
std::string zero_padded(std::size_t number, std::size_t width) {
  // A number that already has more digits than width is kept whole: 7 at width 4 gives "0007",
  // while 12345 stays "12345".
  std::string digits = std::to_string(number);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The order matters beyond the schedule: add_slot_blocks indexes this array to hand out days in
// rotation.
constexpr std::array<DayOfWeek, 5> kSchoolDays = {DayOfWeek::Monday, DayOfWeek::Tuesday,
                                                  DayOfWeek::Wednesday, DayOfWeek::Thursday,
                                                  DayOfWeek::Friday};

// "8:00:00.0": the hour without a leading zero; every demo time is a whole minute.
std::string key_time(std::uint8_t hour, std::uint8_t minute) {
  // This text is part of the key from which a class slot's id is derived, so changing the format
  // changes the id of every class slot.
  return cat(std::to_string(hour), ":", zero_padded(minute, 2), ":00.0");
}

TimeOfDay clock(std::uint8_t hour, std::uint8_t minute) {
  // The result is dereferenced unchecked, so the hours and minutes in the data tables have to form
  // valid times.
  return *TimeOfDay::from_hms(hour, minute);
}

// What pick_teacher needs to match a teacher to a subject. The load is kept apart in load_,
// because it changes while this record does not.
struct Teacher {
  EntityId id;
  EntityId department_id;
};

// The tables that live while the school is built.
class DemoBuilder {
 public:
  DemoBuilder() : school_(demo_school_id(), "IES Ejemplo") {}

  // The order of the list carries the dependencies. Subjects look up departments, rooms look up
  // subjects, turns collect the slots of the schedule, and teachers refer to the turns. Class
  // groups, electives and co-teachers draw on the same teacher load in that order, so swapping
  // them would change the assignments even where nothing fails.
  std::expected<School, std::string> build() {
    for (Step (DemoBuilder::*step)() :
         {&DemoBuilder::add_departments, &DemoBuilder::add_subjects, &DemoBuilder::add_schedule,
          &DemoBuilder::add_turns, &DemoBuilder::add_rooms, &DemoBuilder::add_teachers,
          &DemoBuilder::add_class_groups, &DemoBuilder::add_electives,
          &DemoBuilder::set_block_patterns, &DemoBuilder::add_co_teachers,
          &DemoBuilder::set_preferred_room, &DemoBuilder::add_simultaneous_groups,
          &DemoBuilder::add_avoidances, &DemoBuilder::add_slot_blocks,
          &DemoBuilder::add_complementary_activities}) {
      if (Step done = (this->*step)(); !done) return std::unexpected(std::move(done.error()));
    }
    // The school is moved out, so a builder serves for one successful build.
    return std::move(school_);
  }

 private:
  // Applies one change to the school as a recorded event would.
  Step change(domain::SchoolEventKind kind, std::string_view failure) {
    const DomainResult result = school_.apply_checked(domain::SchoolEvent{std::move(kind)});
    if (result) return {};
    // Joins the caller's text and the name of the domain error, so a message shows both the step
    // that failed and the rule that refused it.
    return std::unexpected(cat(failure, ": ", result.error().variant_name()));
  }

  // Searches by string_view in any of the name maps. Those keyed by std::string need the
  // transparent std::less<> comparator for this to compile, as class_group_ids_ has. An unknown
  // name becomes an error, and the caller decides whether that ends the build or only skips an
  // optional extra.
  template <typename Map>
  static std::expected<EntityId, std::string> look_up(const Map& map, std::string_view name) {
    const auto found = map.find(name);
    if (found == map.end()) return std::unexpected(cat("seed: unknown name ", name));
    return found->second;
  }

  Step add_departments() {
    for (std::string_view name : data::kDepartments) {
      const EntityId id = demo_id(cat("department:", name));
      if (Step s = change(domain::DepartmentAdded{.department_id = id, .name = std::string(name)},
                          "seed: add_department failed");
          !s)
        return s;
      // Recorded only after the school has accepted the department, so the map holds no id the
      // school lacks.
      department_ids_.emplace(name, id);
    }
    return {};
  }

  // Each subject takes two events, first the subject and then its department. The department is
  // also kept in subject_departments_, since teachers are later chosen by the department of the
  // subject they teach.
  Step add_subjects() {
    for (const auto& row : data::kSubjects) {
      const EntityId id = demo_id(cat("subject:", row.name));
      if (Step s = change(domain::SubjectAdded{.subject_id = id, .name = std::string(row.name)},
                          "seed: add_subject failed");
          !s)
        return s;
      subject_ids_.emplace(row.name, id);
      const auto department = look_up(department_ids_, row.department);
      if (!department) return std::unexpected(department.error());
      if (Step s =
              change(domain::SubjectDepartmentSet{.subject_id = id, .department_id = *department},
                     "seed: set_subject_department failed");
          !s)
        return s;
      subject_departments_.emplace(id, *department);
    }
    return {};
  }

  // Gives each school day the same class periods plus one recess. A class period asks for one
  // on-call teacher and the recess for three.
  Step add_schedule() {
    for (DayOfWeek day : kSchoolDays) {
      const std::string day_name(domain::name_of(day));
      for (const auto& p : data::kClassPeriods) {
        // The key holds the day and both times, so moving a period in the data table gives it a
        // new id.
        const EntityId id =
            demo_id(cat("slot:", day_name, ":", key_time(p.start_hour, p.start_minute), "-",
                        key_time(p.end_hour, p.end_minute)));
        if (Step s = change(domain::TimeSlotAdded{.time_slot_id = id,
                                                  .day_of_week = day,
                                                  .start_time = clock(p.start_hour, p.start_minute),
                                                  .end_time = clock(p.end_hour, p.end_minute),
                                                  .on_call_teachers_required = 1,
                                                  .kind = SlotKind::Class},
                            "seed: add_time_slot_to_schedule failed");
            !s)
          return s;
      }
      const auto& r = data::kRecess;
      // The recess key holds only the day, so its id stays the same when the recess times change.
      // It also allows just one recess a day, as a second would get the same id.
      if (Step s = change(
              domain::TimeSlotAdded{.time_slot_id = demo_id(cat("slot:", day_name, ":recess")),
                                    .day_of_week = day,
                                    .start_time = clock(r.start_hour, r.start_minute),
                                    .end_time = clock(r.end_hour, r.end_minute),
                                    .on_call_teachers_required = 3,
                                    .kind = SlotKind::Break},
              "seed: add recess break failed");
          !s)
        return s;
    }
    return {};
  }

  // Creates the two turns and sorts the existing slots into them by kind, so it has to run after
  // add_schedule. A slot added later would belong to neither turn.
  Step add_turns() {
    if (Step s = change(domain::TurnAdded{.turn_id = morning_, .name = "Mañana"},
                        "seed: add_turn (class hours) failed");
        !s)
      return s;
    if (Step s = change(domain::TurnAdded{.turn_id = recess_, .name = "Recreo"},
                        "seed: add_turn (recess) failed");
        !s)
      return s;
    std::vector<EntityId> class_slots;
    std::vector<EntityId> break_slots;
    // Anything that is not a class slot counts as recess.
    for (const auto* slot : school_.schedule().time_slots()) {
      (slot->kind == SlotKind::Class ? class_slots : break_slots).push_back(slot->id);
    }
    if (Step s = change(domain::TimeSlotsTurnSet{.time_slot_ids = class_slots, .turn_id = morning_},
                        "seed: set_time_slots_turn (class hours) failed");
        !s)
      return s;
    return change(domain::TimeSlotsTurnSet{.time_slot_ids = break_slots, .turn_id = recess_},
                  "seed: set_time_slots_turn (recess) failed");
  }

  Step add_rooms() {
    // Numbers start at 1 and are padded to two digits, giving "Aula 01", the name that
    // set_preferred_room searches for.
    for (int number = 1; number <= data::kGeneralRooms; ++number) {
      const std::string name = cat("Aula ", zero_padded(number, 2));
      if (Step s = change(domain::RoomAdded{.room_id = demo_id("room:" + name),
                                            .name = name,
                                            .capacity = data::kGeneralRoomCapacity,
                                            .subject_ids = {}},
                          "seed: add_room failed");
          !s)
        return s;
    }
    for (const auto& room : data::kSpecialisedRooms) {
      std::vector<EntityId> subjects;
      for (std::string_view subject : room.subjects) {
        // An entry without text stands for no subject and is passed over, as look_up would report
        // it as an unknown name and end the build.
        if (subject.empty()) continue;
        const auto id = look_up(subject_ids_, subject);
        if (!id) return std::unexpected(id.error());
        subjects.push_back(*id);
      }
      if (Step s = change(domain::RoomAdded{.room_id = demo_id(cat("room:", room.name)),
                                            .name = std::string(room.name),
                                            .capacity = room.capacity,
                                            .subject_ids = subjects},
                          "seed: add_room (specialized) failed");
          !s)
        return s;
    }
    return {};
  }

  // Creates the teachers department by department and gives some of them on-call duties, using the
  // turn ids that add_turns has registered.
  Step add_teachers() {
    // Counts teachers across all departments and is not reset between them. It selects the person,
    // the card number and the on-call duties, so kTeacherPeople needs an entry for each teacher.
    // Row 0 becomes T0001, and raising the count of an early department shifts the cards, and with
    // them the ids, of all teachers after it.
    std::size_t row = 0;
    for (const auto& rows : data::kTeacherRows) {
      const auto department = look_up(department_ids_, rows.department);
      if (!department) return std::unexpected(department.error());
      for (int n = 0; n < rows.count; ++n, ++row) {
        const std::string id_card = cat("T", zero_padded(row + 1, 4));
        const EntityId id = demo_id("teacher:" + id_card);
        const std::string full_name = cat(data::kTeacherPeople.at(row), " (", rows.label, ")");
        if (Step s = change(
                domain::TeacherAdded{.teacher_id = id, .id_card = id_card, .full_name = full_name},
                "seed: add_teacher failed");
            !s)
          return s;
        if (Step s =
                change(domain::TeacherDepartmentSet{.teacher_id = id, .department_id = *department},
                       "seed: set_teacher_department failed");
            !s)
          return s;
        // Rows 0, 3, 6 and so on take two on-call duties in class hours.
        if (row % 3 == 0) {
          if (Step s = change(
                  domain::TeacherTurnOnCallSet{.teacher_id = id, .turn_id = morning_, .count = 2},
                  "seed: set_teacher_turn_on_call (class hours) failed");
              !s)
            return s;
        }
        // Rows 1, 8, 15 and so on take two in the recess. The two rules are independent, so row 15
        // gets both.
        if (row % 7 == 1) {
          if (Step s = change(
                  domain::TeacherTurnOnCallSet{.teacher_id = id, .turn_id = recess_, .count = 2},
                  "seed: set_teacher_turn_on_call (recess) failed");
              !s)
            return s;
        }
        teachers_.push_back({id, *department});
      }
    }
    // Every teacher needs an entry before the first assignment, because pick_teacher reads the
    // load with at(), which throws for a missing key.
    for (const Teacher& teacher : teachers_) load_[teacher.id] = 0;
    return {};
  }

  // The least loaded teacher of the department who still has room for the need; the first in
  // the list among equals.
  std::expected<EntityId, std::string> pick_teacher(const EntityId& department_id,
                                                    std::int32_t need,
                                                    const std::optional<EntityId>& excluded) const {
    // Only chooses; the caller has to book the slots with add_load, or the next call will see the
    // old load.
    const Teacher* best = nullptr;
    for (const Teacher& teacher : teachers_) {
      // When excluded is empty it equals no id, so nobody is left out. Co-teacher searches pass
      // the main teacher here to get a different person.
      if (teacher.department_id != department_id || teacher.id == excluded) continue;
      const std::int32_t load = load_.at(teacher.id);
      // The limit is inclusive: a teacher whose load plus the need comes to exactly
      // kTeacherCapacity can still be chosen.
      if (load + need > data::kTeacherCapacity) continue;
      // The strict comparison keeps the earlier teacher on a tie. With loads of 6, 4 and 4, all
      // with room for the need, the second teacher is chosen.
      if (best == nullptr || load < load_.at(best->id)) best = &teacher;
    }
    if (best == nullptr) {
      return std::unexpected(
          std::string("seed: no teacher with capacity in the subject's department"));
    }
    return best->id;
  }

  // Books weekly slots on a teacher without testing the capacity, which pick_teacher has already
  // done for the same number of slots. The text in missing becomes the error if the teacher has no
  // load entry.
  Step add_load(const EntityId& teacher_id, std::int32_t slots, std::string_view missing) {
    const auto found = load_.find(teacher_id);
    if (found == load_.end()) return std::unexpected(std::string(missing));
    found->second += slots;
    return {};
  }

  std::expected<EntityId, std::string> subject_department(const EntityId& subject_id) const {
    const auto found = subject_departments_.find(subject_id);
    if (found == subject_departments_.end())
      return std::unexpected(std::string("seed: unknown subject"));
    return found->second;
  }

  // Creates the groups of each level and gives every curriculum entry a requirement and a teacher.
  // Groups are filled one after another, so earlier groups have first call on teachers with free
  // capacity.
  Step add_class_groups() {
    for (const auto& level : data::kClassGroupLevels) {
      const auto curriculum =
          std::ranges::find(data::kCurricula, level.level, &data::Curriculum::level);
      for (char letter : level.letters) {
        const std::string name = cat(level.level, " ", std::string(1, letter));
        const EntityId group_id = demo_id("class_group:" + name);
        if (Step s = change(domain::ClassGroupAdded{.class_group_id = group_id,
                                                    .name = name,
                                                    .number_of_students = data::kStudentsPerGroup},
                            "seed: add_class_group failed");
            !s)
          return s;
        class_group_ids_.emplace(name, group_id);
        // Kept by level because add_electives offers a block to all groups of a level at once.
        levels_[std::string(level.level)].push_back(group_id);
        // The iterator is dereferenced just below, so a level without a curriculum has to stop
        // here.
        if (curriculum == data::kCurricula.end()) {
          return std::unexpected(cat("seed: unknown year ", level.level));
        }
        for (const auto& entry : curriculum->entries) {
          if (entry.subject.empty()) continue;
          const auto subject_id = look_up(subject_ids_, entry.subject);
          if (!subject_id) return std::unexpected(subject_id.error());
          // The requirement goes in before the teacher, because the teacher event refers to the
          // same pair of group and subject.
          if (Step s = change(
                  domain::WeeklySubjectRequirementAssigned{.class_group_id = group_id,
                                                           .subject_id = *subject_id,
                                                           .weekly_slots = entry.weekly_slots},
                  "seed: assign_weekly_subject_requirement failed");
              !s)
            return s;
          const auto department = subject_department(*subject_id);
          if (!department) return std::unexpected(department.error());
          const auto teacher = pick_teacher(*department, entry.weekly_slots, std::nullopt);
          if (!teacher) return std::unexpected(teacher.error());
          if (Step s = change(domain::TeacherAssignedToClassGroup{.class_group_id = group_id,
                                                                  .subject_id = *subject_id,
                                                                  .teacher_id = *teacher},
                              "seed: assign_teacher_to_class_group failed");
              !s)
            return s;
          // Booked at once, so the pick for the next entry already counts these slots.
          if (Step s = add_load(*teacher, entry.weekly_slots, "seed: workload missing teacher"); !s)
            return s;
        }
      }
    }
    return {};
  }

  // Turns each table row into one elective block for all groups of its level. Every subject in the
  // block gets its own pick, and that teacher is booked for the full weekly slots of the block.
  Step add_electives() {
    for (const auto& row : data::kElectives) {
      const auto& level_groups = levels_[std::string(row.level)];
      // The set puts the group ids in id order and drops duplicates before they go into the event.
      std::set<EntityId> participants(level_groups.begin(), level_groups.end());
      std::vector<domain::ElectiveSubjectAssignment> assignments;
      for (std::string_view subject : row.subjects) {
        const auto subject_id = look_up(subject_ids_, subject);
        if (!subject_id) return std::unexpected(subject_id.error());
        const auto department = subject_department(*subject_id);
        if (!department) return std::unexpected(department.error());
        const auto teacher = pick_teacher(*department, row.weekly_slots, std::nullopt);
        if (!teacher) return std::unexpected(teacher.error());
        // The load rises before the next subject is handled, so a second subject of the same
        // department is weighed against the new figure. The block itself is added only after the
        // loop, but a refusal there ends the build, so no booking outlives it.
        if (Step s = add_load(*teacher, row.weekly_slots, "seed: workload missing teacher"); !s)
          return s;
        assignments.push_back({*subject_id, *teacher, std::nullopt});
      }
      const EntityId id = demo_id(cat("elective:", row.name));
      if (Step s = change(
              domain::ElectiveBlockAdded{
                  .block_id = id,
                  .name = std::string(row.name),
                  .subject_assignments = std::move(assignments),
                  .participating_class_group_ids = {participants.begin(), participants.end()},
                  .weekly_slots_required = row.weekly_slots},
              "seed: add_elective_block failed");
          !s)
        return s;
      elective_ids_.emplace(row.name, id);
    }
    return {};
  }

  // Gives one shared pattern of two and two to both modality blocks and to Dibujo Técnico in two
  // groups. The names are spelled out here and have to match the data tables exactly; a renamed
  // entry ends the build with an unknown name.
  Step set_block_patterns() {
    const auto two_and_two = domain::BlockPattern::fixed_blocks({2, 2});
    for (std::string_view name :
         {"Modalidad 2º BACH Ciencias y Tecnología", "Modalidad 2º BACH Humanidades y CCSS"}) {
      const auto id = look_up(elective_ids_, name);
      if (!id) return std::unexpected(id.error());
      if (Step s = change(
              domain::ElectiveBlockBlockPatternSet{.block_id = *id, .block_pattern = two_and_two},
              "seed: set_elective_block_block_pattern failed");
          !s)
        return s;
    }
    const auto drawing = look_up(subject_ids_, "Dibujo Técnico");
    if (!drawing) return std::unexpected(drawing.error());
    for (std::string_view group : {"1º BACH CT A", "1º BACH CT B"}) {
      const auto id = look_up(class_group_ids_, group);
      if (!id) return std::unexpected(id.error());
      if (Step s = change(
              domain::SubjectRequirementBlockPatternSet{
                  .class_group_id = *id, .subject_id = *drawing, .block_pattern = two_and_two},
              "seed: set_subject_requirement_block_pattern failed");
          !s)
        return s;
    }
    return {};
  }

  // Adds a second teacher to two group subjects and one elective subject. These are extras: a
  // missing name, requirement or main teacher, or a department with nobody free, skips the case
  // without an error. A change that the school refuses still ends the build.
  Step add_co_teachers() {
    for (const auto& [group_name, subject_name] :
         {std::pair<std::string_view, std::string_view>{"1º ESO A", "Plástica y Visual"},
          {"2º ESO A", "Tecnología"}}) {
      const auto group_id = look_up(class_group_ids_, group_name);
      const auto subject_id = look_up(subject_ids_, subject_name);
      if (!group_id || !subject_id) continue;
      const auto* requirement = school_.find_requirement(*group_id, *subject_id);
      if (requirement == nullptr || !requirement->teacher_id) continue;
      const auto department = subject_department(*subject_id);
      if (!department) return std::unexpected(department.error());
      // The co-teacher is needed for as many slots as the main teacher, who is excluded from the
      // search.
      const auto co_teacher =
          pick_teacher(*department, requirement->weekly_slots_required, requirement->teacher_id);
      if (!co_teacher) continue;
      // Copied before the change, because requirement points into the school that the change is
      // about to modify.
      const std::int32_t slots = requirement->weekly_slots_required;
      if (Step s = change(domain::CoTeacherAssignedToClassGroup{.class_group_id = *group_id,
                                                                .subject_id = *subject_id,
                                                                .co_teacher_id = *co_teacher},
                          "seed: assign_co_teacher_to_class_group failed");
          !s)
        return s;
      if (Step s = add_load(*co_teacher, slots, "seed: workload missing co-teacher"); !s) return s;
    }

    const auto block_id = look_up(elective_ids_, "Optativa 1º ESO");
    const auto french = look_up(subject_ids_, "Francés");
    // From here on a missing piece returns success, since the elective is the last case and there
    // is nothing left to try.
    if (!block_id || !french) return {};
    const auto* block = school_.find_elective_block(*block_id);
    if (block == nullptr) return {};
    const auto* assignment = block->find_assignment(*french);
    if (assignment == nullptr || !assignment->teacher_id) return {};
    const auto department = subject_department(*french);
    if (!department) return std::unexpected(department.error());
    const std::int32_t slots = block->weekly_slots_required;
    const auto co_teacher = pick_teacher(*department, slots, assignment->teacher_id);
    if (!co_teacher) return {};
    if (Step s = change(
            domain::ElectiveSubjectCoTeacherAssigned{
                .block_id = *block_id, .subject_id = *french, .co_teacher_id = *co_teacher},
            "seed: assign_co_teacher_to_elective_subject failed");
        !s)
      return s;
    return add_load(*co_teacher, slots, "seed: workload missing elective co-teacher");
  }

  // Ties one group to one room, and succeeds without doing anything if either is absent. It needs
  // both add_rooms and add_class_groups to have run.
  Step set_preferred_room() {
    const auto rooms = school_.rooms();
    const auto room =
        std::ranges::find(rooms, std::string_view("Aula 01"),
                          [](const domain::Room* r) { return std::string_view(r->name); });
    const auto group = look_up(class_group_ids_, "1º ESO A");
    if (room == rooms.end() || !group) return {};
    return change(
        domain::ClassGroupPreferredRoomSet{.class_group_id = *group, .room_id = (*room)->id},
        "seed: set_class_group_preferred_room failed");
  }

  // Links two pairs that are to be held together: physical education of two groups, and the two
  // modality blocks. Here a missing name is an error, unlike in set_preferred_room.
  Step add_simultaneous_groups() {
    const auto pe = look_up(subject_ids_, "Educación Física");
    const auto a = look_up(class_group_ids_, "1º ESO A");
    const auto b = look_up(class_group_ids_, "1º ESO B");
    if (!pe || !a || !b) return std::unexpected(std::string("seed: unknown name Educación Física"));
    if (Step s = change(
            domain::SimultaneousGroupAdded{.group_id = demo_id("simultaneous:ef-1eso"),
                                           .name = "Educación Física conjunta 1º ESO",
                                           .members = {domain::GroupMember::requirement(*a, *pe),
                                                       domain::GroupMember::requirement(*b, *pe)}},
            "seed: add_simultaneous_group (physical education) failed");
        !s)
      return s;
    const auto science = look_up(elective_ids_, "Modalidad 2º BACH Ciencias y Tecnología");
    const auto humanities = look_up(elective_ids_, "Modalidad 2º BACH Humanidades y CCSS");
    if (!science || !humanities)
      return std::unexpected(std::string("seed: unknown name Modalidad"));
    // Both blocks received the same block pattern in set_block_patterns, so a change to one of
    // them there has to be weighed against this link.
    return change(
        domain::SimultaneousGroupAdded{
            .group_id = demo_id("simultaneous:modality-2bach"),
            .name = "Optativas de modalidad 2º BACH",
            .members = {domain::GroupMember::elective_block(*science),
                        domain::GroupMember::elective_block(*humanities)}},
        "seed: add_simultaneous_group (modality) failed");
  }

  // The pointers refer to slots owned by the school, so they are meant for use within a step and
  // not for keeping.
  std::vector<const domain::TimeSlot*> class_slots() const {
    std::vector<const domain::TimeSlot*> slots;
    for (const auto* slot : school_.schedule().time_slots()) {
      if (slot->kind == SlotKind::Class) slots.push_back(slot);
    }
    return slots;
  }

  // Gives every teacher three avoidances, spread by arithmetic instead of chance, so each build
  // gives the same result.
  Step add_avoidances() {
    std::vector<EntityId> slots;
    for (const auto* slot : class_slots()) slots.push_back(slot->id);
    // An empty list would make the modulo below divide by zero.
    if (slots.empty()) return {};
    for (std::size_t i = 0; i < teachers_.size(); ++i) {
      for (std::size_t k = 0; k < 3; ++k) {
        using Level = domain::TeacherSlotAvoidanceLevel;
        // The blocked case is tested first, because 0 % 4 is 0 and would otherwise come out as
        // strong. Teacher 0 gets blocked, soft, soft; teacher 1 gets soft three times; teacher 2
        // gets soft, soft, strong, as 2 + 2 is 4.
        const Level level = i == 0 && k == 0   ? Level::Blocked
                            : (i + k) % 4 == 0 ? Level::Strong
                                               : Level::Soft;
        // Steps of 7 per teacher and 13 per avoidance scatter the slots, and the modulo wraps them
        // into the list. With 30 slots, teacher 2 gets indexes 14, 27 and 10.
        if (Step s =
                change(domain::TeacherSlotAvoidanceSet{.teacher_id = teachers_[i].id,
                                                       .time_slot_id =
                                                           slots[(7 * i + 13 * k) % slots.size()],
                                                       .level = level},
                       "seed: set_teacher_slot_avoidance failed");
            !s)
          return s;
      }
    }
    return {};
  }

  // Blocks the last class period of one day for every fourth class group, moving on one day each
  // time.
  Step add_slot_blocks() {
    std::map<DayOfWeek, const domain::TimeSlot*> last_of_day;
    for (const auto* slot : class_slots()) {
      // A day seen for the first time starts as a null pointer, which the next line replaces with
      // the slot at hand. Later slots take over only if they start later, so the order of the list
      // does not matter.
      auto& kept = last_of_day[slot->day_of_week];
      if (kept == nullptr || slot->start_time > kept->start_time) kept = slot;
    }
    auto groups = school_.class_groups();
    // Sorting by name makes the choice of groups independent of the order in which the school
    // returns them.
    std::ranges::sort(groups, {},
                      [](const domain::ClassGroup* g) { return std::string_view(g->name); });
    // Groups 0, 4, 8, 12 and 16 get Monday to Friday, and group 20 starts again on Monday.
    for (std::size_t p = 0; p < groups.size(); p += 4) {
      const auto last = last_of_day.find(kSchoolDays[(p / 4) % kSchoolDays.size()]);
      if (last == last_of_day.end()) continue;
      if (Step s = change(domain::ClassGroupSlotBlocked{.class_group_id = groups[p]->id,
                                                        .time_slot_id = last->second->id},
                          "seed: block_class_group_slot failed");
          !s)
        return s;
    }
    return {};
  }

  // Adds two activities. The first keeps the settings it is created with, while the second also
  // gets named participants and joint scheduling, which need its id and therefore follow its
  // creation.
  Step add_complementary_activities() {
    if (Step s = change(domain::ComplementaryActivityAdded{.activity_id = demo_id(
                                                               "complementary:family-attention"),
                                                           .name = "Atención a familias"},
                        "seed: add complementary activity failed");
        !s)
      return s;
    const EntityId erasmus = demo_id("complementary:erasmus");
    if (Step s = change(domain::ComplementaryActivityAdded{.activity_id = erasmus,
                                                           .name = "Coordinación Erasmus"},
                        "seed: add complementary activity failed");
        !s)
      return s;
    std::vector<EntityId> first_three;
    // The second test allows for fewer than three teachers, in which case all of them take part.
    for (std::size_t i = 0; i < 3 && i < teachers_.size(); ++i)
      first_three.push_back(teachers_[i].id);
    if (Step s = change(
            domain::ComplementaryActivityParticipantsSet{
                .activity_id = erasmus, .all_teachers = false, .teacher_ids = first_three},
            "seed: set complementary participants failed");
        !s)
      return s;
    return change(
        domain::ComplementaryActivitySchedulingSet{
            .activity_id = erasmus, .scheduling = domain::ComplementaryScheduling::Together},
        "seed: set complementary scheduling failed");
  }

  // Changed only through change(), so every modification passes the domain's checks.
  School school_;
  // Both turn ids are fixed from the start, as add_turns registers them and add_teachers refers to
  // them.
  EntityId morning_ = demo_id("turn:morning");
  EntityId recess_ = demo_id("turn:recess");
  // The keys of the string_view maps are views of names in the data tables, not copies, so that
  // text has to outlive the builder.
  std::map<std::string_view, EntityId> department_ids_;
  std::map<std::string_view, EntityId> subject_ids_;
  std::map<EntityId, EntityId> subject_departments_;
  // Owns its keys, because group names are put together in a local string that is gone after each
  // pass of the loop.
  std::map<std::string, EntityId, std::less<>> class_group_ids_;
  std::map<std::string, std::vector<EntityId>> levels_;
  std::map<std::string_view, EntityId> elective_ids_;
  // In creation order, which settles ties in pick_teacher, the avoidance pattern and the three
  // participants of the second activity.
  std::vector<Teacher> teachers_;
  // Weekly slots booked per teacher, covering group subjects, electives and co-teaching alike.
  std::map<EntityId, std::int32_t> load_;
};

}  // namespace

// Uses a new builder for each call, so no load or id map carries over from an earlier build.
std::expected<School, std::string> build_demo_school() { return DemoBuilder().build(); }

}  // namespace tessaryn::application
