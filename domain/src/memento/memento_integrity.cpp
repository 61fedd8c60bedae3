/*
 * Looks through a stored school record for ids that lead nowhere, broken co-teacher rules and
 * repeated ids, and formats the findings as one line of text. IntegrityCheck first collects the
 * ids of each kind into sets; run() then walks the lists against those sets, so a reference may
 * point to a record that comes later in the data. Issues gather in one shared vector in walking
 * order and are built from a kind alone, without the id concerned. The record itself is not
 * changed.
 */
#include "domain/src/memento/memento_integrity.hpp"

#include <unordered_set>
#include <utility>

namespace tessaryn::domain {
namespace {

using enum DomainError::Kind;

// The standard library has no hash for pairs. The factor 31 makes the order of the two ids count:
// hashes 2 and 3 give 2 * 31 + 3 = 65, while 3 and 2 give 95.
struct PairHash {
  std::size_t operator()(const std::pair<EntityId, EntityId>& pair) const noexcept {
    const std::hash<EntityId> hash;
    return hash(pair.first) * 31 + hash(pair.second);
  }
};

using IdSet = std::unordered_set<EntityId>;

// Works for any list whose records have an id member. Repeats collapse in the set, so it cannot
// reveal them; report_repeated() walks the lists for that.
template <typename Records>
IdSet ids_of(const Records& records) {
  IdSet ids;
  for (const auto& record : records) ids.insert(record.id);
  return ids;
}

// The constructor and run() must be given the same memento, since run() tests its references
// against the sets the constructor built. One object serves one run, because run() moves the
// issues out.
class IntegrityCheck {
 public:
  explicit IntegrityCheck(const SchoolMemento& memento)
      : subjects_(ids_of(memento.subjects)),
        teachers_(ids_of(memento.teachers)),
        class_groups_(ids_of(memento.class_groups)),
        rooms_(ids_of(memento.rooms)),
        time_slots_(ids_of(memento.schedule.time_slots)),
        departments_(ids_of(memento.departments)),
        turns_(ids_of(memento.turns)),
        elective_blocks_(ids_of(memento.electives)) {
    // Requirements are looked up by class group and subject together, which check_member() needs.
    // A group G that requires subjects S and T adds (G, S) and (G, T).
    for (const ClassGroupMemento& class_group : memento.class_groups) {
      for (const WeeklySubjectRequirementMemento& r : class_group.weekly_subject_requirements) {
        requirements_.insert({class_group.id, r.subject_id});
      }
    }
  }

  std::vector<DomainError> run(const SchoolMemento& memento) {
    // The order of these loops is the order of the reported issues, so moving one changes the
    // report.
    for (const TimeSlotMemento& slot : memento.schedule.time_slots) {
      // A slot without a turn is valid and raises no issue.
      if (slot.turn_id) expect(turns_, *slot.turn_id, TurnNotFound);
    }
    for (const TeacherMemento& teacher : memento.teachers) {
      // The count plays no part: an entry of 0 for an unknown turn is still reported, although the
      // restore drops such entries.
      for (const auto& [turn_id, count] : teacher.on_call_by_turn) {
        expect(turns_, turn_id, TurnNotFound);
      }
    }
    // A second pass over the teachers, so the turn issues of all teachers come before the first
    // department issue.
    for (const TeacherMemento& teacher : memento.teachers) {
      if (teacher.department_id) expect(departments_, *teacher.department_id, DepartmentNotFound);
    }
    for (const SubjectMemento& subject : memento.subjects) {
      if (subject.department_id) expect(departments_, *subject.department_id, DepartmentNotFound);
    }
    for (const ClassGroupMemento& class_group : memento.class_groups) {
      if (class_group.preferred_room_id) {
        expect(rooms_, *class_group.preferred_room_id, RoomNotFound);
      }
      for (const WeeklySubjectRequirementMemento& r : class_group.weekly_subject_requirements) {
        check_assignment(r);
      }
    }
    for (const RoomMemento& room : memento.rooms) {
      for (const EntityId& subject_id : room.subject_ids) {
        expect(subjects_, subject_id, SubjectNotFound);
      }
    }
    for (const ElectiveBlockMemento& block : memento.electives) {
      for (const ElectiveSubjectAssignmentMemento& a : block.subject_assignments) {
        check_assignment(a);
      }
      for (const EntityId& class_group_id : block.participating_class_group_ids) {
        expect(class_groups_, class_group_id, ClassGroupNotFound);
      }
    }
    for (const SimultaneousGroupMemento& group : memento.simultaneous_groups) {
      for (const SimultaneousMemberMemento& member : group.members) check_member(member);
    }
    for (const FollowsGroupMemento& group : memento.follows_groups) {
      check_member(group.before);
      check_member(group.after);
    }
    for (const TeacherSlotAvoidanceMemento& avoidance : memento.teacher_slot_avoidances) {
      // Both ids are tested on their own, so an entry with an unknown teacher and an unknown slot
      // gives two issues.
      expect(teachers_, avoidance.teacher_id, TeacherNotFound);
      expect(time_slots_, avoidance.time_slot_id, TimeSlotNotFound);
    }
    for (const ClassGroupSlotBlockMemento& block : memento.class_group_slot_blocks) {
      expect(class_groups_, block.class_group_id, ClassGroupNotFound);
      expect(time_slots_, block.time_slot_id, TimeSlotNotFound);
    }
    for (const RosterPin& pin : memento.roster_pins) {
      if (const RosterPin::ElectiveBlockSlot* block_pin = pin.as_elective_block_slot()) {
        expect(elective_blocks_, block_pin->elective_block_id, ElectiveBlockNotFound);
      } else {
        // Dereferenced without a test, which relies on a pin having just the two forms; a third
        // form would need its own branch.
        const RosterPin::Session& session = *pin.as_session();
        expect(class_groups_, session.class_group_id, ClassGroupNotFound);
        expect(subjects_, session.subject_id, SubjectNotFound);
      }
      // Both forms of pin have a time slot, so it is tested once, after the branch.
      expect(time_slots_, pin.time_slot_id(), TimeSlotNotFound);
    }
    // Members that share an id: the restore keeps only the first of them.
    report_repeated(memento.subjects, DuplicatedSubject);
    report_repeated(memento.teachers, DuplicatedTeacher);
    report_repeated(memento.departments, DuplicatedDepartment);
    // The kinds below that speak of names, codes or overlaps also stand for a repeated id:
    // report_repeated() compares no names, codes or times.
    report_repeated(memento.class_groups, DuplicatedClassGroupName);
    report_repeated(memento.rooms, DuplicatedRoomName);
    report_repeated(memento.schedule.time_slots, OverlappingTimeSlot);
    report_repeated(memento.turns, DuplicatedTurnName);
    report_repeated(memento.electives, DuplicatedElectiveBlockName);
    report_repeated(memento.simultaneous_groups, DuplicatedSimultaneousGroupName);
    report_repeated(memento.follows_groups, DuplicatedFollowsGroupName);
    report_repeated(memento.complementary_activities, DuplicatedComplementaryActivityCode);
    // issues_ is a member, so returning it plainly would copy it.
    return std::move(issues_);
  }

 private:
  // One issue for every record whose id an earlier record of the list has.
  template <typename Records>
  void report_repeated(const Records& records, DomainError::Kind issue) {
    IdSet seen;
    for (const auto& record : records) {
      // The second part of the result of insert() is false when the id is already there. Three
      // records with one id give two issues.
      if (!seen.insert(record.id).second) issues_.emplace_back(issue);
    }
  }

  void expect(const IdSet& present, const EntityId& id, DomainError::Kind issue) {
    if (!present.contains(id)) issues_.emplace_back(issue);
  }

  // A requirement or an elective subject: subject, teacher, co-teacher, then the co-teacher
  // rule, which holds whether or not the ids exist.
  template <typename Assignment>
  void check_assignment(const Assignment& assignment) {
    expect(subjects_, assignment.subject_id, SubjectNotFound);
    if (assignment.teacher_id) expect(teachers_, *assignment.teacher_id, TeacherNotFound);
    // A missing co-teacher skips the whole rule. A co-teacher with an unknown id and no teacher
    // beside it gives two issues: TeacherNotFound, then CoTeacherRequiresPrimaryTeacher.
    if (assignment.co_teacher_id) {
      expect(teachers_, *assignment.co_teacher_id, TeacherNotFound);
      if (!assignment.teacher_id) {
        issues_.emplace_back(CoTeacherRequiresPrimaryTeacher);
      } else if (*assignment.teacher_id == *assignment.co_teacher_id) {
        issues_.emplace_back(CoTeacherSameAsPrimary);
      }
    }
  }

  void check_member(const GroupMember& member) {
    if (const GroupMember::ElectiveBlock* block = member.as_elective_block()) {
      expect(elective_blocks_, block->block_id, ElectiveBlockNotFound);
      return;
    }
    const GroupMember::Requirement& requirement = *member.as_requirement();
    // An unknown class group gives this one issue and not a second one for the requirement, which
    // could not be judged without the group.
    if (!class_groups_.contains(requirement.class_group_id)) {
      issues_.emplace_back(ClassGroupNotFound);
    } else if (!requirements_.contains({requirement.class_group_id, requirement.subject_id})) {
      issues_.emplace_back(SubjectNotRequiredInClassGroup);
    }
  }

  IdSet subjects_, teachers_, class_groups_, rooms_, time_slots_, departments_, turns_,
      elective_blocks_;
  std::unordered_set<std::pair<EntityId, EntityId>, PairHash> requirements_;
  std::vector<DomainError> issues_;
};

}  // namespace

// An empty list becomes nullopt, so a vector that is returned holds at least one issue and callers
// need not test it for emptiness.
std::optional<std::vector<DomainError>> check_memento_integrity(const SchoolMemento& memento) {
  std::vector<DomainError> issues = IntegrityCheck(memento).run(memento);
  if (issues.empty()) return std::nullopt;
  return issues;
}

// Accepts an empty list too; the line then ends with a count of 0 and empty brackets.
std::string integrity_report_line(const EntityId& school_id,
                                  const std::vector<DomainError>& issues) {
  std::string line = "tessaryn-persistence: school " + school_id.to_string() + " snapshot has " +
                     std::to_string(issues.size()) + " referential integrity issue(s): [";
  for (std::size_t i = 0; i < issues.size(); ++i) {
    // The separator goes before each name except the first, so two issues A and B read [A, B].
    if (i > 0) line += ", ";
    line += issues[i].variant_name();
  }
  line += "]";
  return line;
}

}  // namespace tessaryn::domain
