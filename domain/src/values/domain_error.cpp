/*
 * Turns an error kind into the texts shown to callers and written to logs or tests. The kind's
 * numeric value is the index of its row in one constant table, so a lookup is a plain array access
 * and the table must follow the order of the enum. Most texts are returned straight from that
 * table. The two locked kinds also hold a group name, which message() appends as it is and
 * diagnostic() appends quoted and escaped; text() builds on code() and message() and so includes
 * the name too.
 */
#include "domain/src/values/domain_error.hpp"

#include <array>
#include <cstdio>

namespace tessaryn::domain {
namespace {

// One row of the table. The views point at string literals, which live as long as the program, so
// the views handed out by variant_name() and code() stay valid after the error object is gone.
struct ErrorTexts {
  std::string_view variant_name;
  std::string_view code;
  std::string_view message;
};

// Rows stand in the order of DomainError::Kind, because texts_of() indexes by the kind's value:
// InvalidSubjectColor is 2 and takes the third row. A new kind needs its row at the same place as
// in the enum.
constexpr auto kTexts = std::to_array<ErrorTexts>({
    {"DuplicatedSubject", "DUPLICATED_SUBJECT", "subject already exists"},
    {"DuplicatedSubjectName", "DUPLICATED_SUBJECT_NAME", "another subject already has that name"},
    {"InvalidSubjectColor", "INVALID_SUBJECT_COLOR", "must be a hex color like #RRGGBB"},
    {"InvalidSubjectCode", "INVALID_SUBJECT_CODE", "must be 1 to 4 letters"},
    {"DuplicatedSubjectCode", "DUPLICATED_SUBJECT_CODE", "another subject already has that code"},
    {"DuplicatedTeacher", "DUPLICATED_TEACHER", "teacher already exists"},
    {"DuplicatedDepartment", "DUPLICATED_DEPARTMENT", "department already exists"},
    {"DuplicatedDepartmentName", "DUPLICATED_DEPARTMENT_NAME",
     "another department already has that name"},
    {"DuplicatedClassGroupName", "DUPLICATED_CLASS_GROUP_NAME", "class group name already in use"},
    {"DuplicatedRoomName", "DUPLICATED_ROOM_NAME", "room name already in use"},
    {"InvalidNumberOfStudents", "INVALID_NUMBER_OF_STUDENTS", "must be between 1 and 100"},
    {"InvalidRoomCapacity", "INVALID_ROOM_CAPACITY", "must be greater than 0"},
    {"PreferredRoomTooSmall", "PREFERRED_ROOM_TOO_SMALL",
     "the preferred room cannot hold the whole class group"},
    {"PreferredRoomSubjectSpecific", "PREFERRED_ROOM_SUBJECT_SPECIFIC",
     "a subject-specific room cannot be a preferred room"},
    {"InvalidTeacherIdCard", "INVALID_TEACHER_ID_CARD", "must be between 1 and 32 characters"},
    {"DuplicatedTeacherIdCard", "DUPLICATED_TEACHER_ID_CARD",
     "another teacher already has this ID"},
    {"InvalidTimeSlotRange", "INVALID_TIME_SLOT_RANGE", "end must be after start"},
    {"InvalidOnCallCount", "INVALID_ON_CALL_COUNT",
     "on-call teacher count must be zero or positive"},
    {"OverlappingTimeSlot", "OVERLAPPING_TIME_SLOT", "overlaps another slot on the same day"},
    {"SubjectNotFound", "SUBJECT_NOT_FOUND", "subject does not exist"},
    {"TeacherNotFound", "TEACHER_NOT_FOUND", "teacher does not exist"},
    {"DepartmentNotFound", "DEPARTMENT_NOT_FOUND", "department does not exist"},
    {"ClassGroupNotFound", "CLASS_GROUP_NOT_FOUND", "class group does not exist"},
    {"RoomNotFound", "ROOM_NOT_FOUND", "room does not exist"},
    {"TimeSlotNotFound", "TIME_SLOT_NOT_FOUND", "time slot does not exist"},
    {"SchoolNotFound", "SCHOOL_NOT_FOUND", "school does not exist"},
    {"SubjectNotRequiredInClassGroup", "SUBJECT_NOT_REQUIRED_IN_CLASS_GROUP",
     "assign a weekly requirement first"},
    {"ElectiveBlockNotFound", "ELECTIVE_BLOCK_NOT_FOUND", "elective block does not exist"},
    {"DuplicatedElectiveBlockName", "DUPLICATED_ELECTIVE_BLOCK_NAME",
     "another elective block already has that name"},
    {"ElectiveBlockRequiresSubjects", "ELECTIVE_BLOCK_REQUIRES_SUBJECTS",
     "elective block must contain at least one subject"},
    {"ElectiveBlockRequiresParticipants", "ELECTIVE_BLOCK_REQUIRES_PARTICIPANTS",
     "elective block must have at least one participating class group"},
    {"ElectiveBlockSubjectNotInBlock", "ELECTIVE_BLOCK_SUBJECT_NOT_IN_BLOCK",
     "subject is not part of the elective block"},
    {"DuplicatedSubjectInElectiveBlock", "DUPLICATED_SUBJECT_IN_ELECTIVE_BLOCK",
     "subject appears more than once in the elective block"},
    {"DuplicatedTeacherInElectiveBlock", "DUPLICATED_TEACHER_IN_ELECTIVE_BLOCK",
     "a teacher cannot teach more than one subject in the same elective block"},
    {"CoTeacherRequiresPrimaryTeacher", "CO_TEACHER_REQUIRES_PRIMARY_TEACHER",
     "assign a primary teacher before setting a co-teacher"},
    {"CoTeacherSameAsPrimary", "CO_TEACHER_SAME_AS_PRIMARY",
     "the co-teacher must differ from the primary teacher"},
    {"FixedBlocksSumMismatch", "FIXED_BLOCKS_SUM_MISMATCH",
     "fixed blocks must be positive and sum to the weekly slots"},
    {"FixedBlocksGapsMismatch", "FIXED_BLOCKS_GAPS_MISMATCH",
     "each required free day must sit between two blocks"},
    {"SpreadExceedsClassDays", "SPREAD_EXCEEDS_CLASS_DAYS",
     "spread places one lesson per day, so weekly slots cannot exceed the class days"},
    {"FixedBlocksExceedClassDays", "FIXED_BLOCKS_EXCEED_CLASS_DAYS",
     "each block needs its own day, so the block count cannot exceed the class days"},
    {"WeeklySlotsExceedScheduleCapacity", "WEEKLY_SLOTS_EXCEED_SCHEDULE_CAPACITY",
     "weekly slots cannot exceed the class slots available in the bell schedule"},
    {"SimultaneousGroupNotFound", "SIMULTANEOUS_GROUP_NOT_FOUND",
     "simultaneous group does not exist"},
    {"DuplicatedSimultaneousGroupName", "DUPLICATED_SIMULTANEOUS_GROUP_NAME",
     "another simultaneous group already has that name"},
    {"SimultaneousGroupRequiresTwoMembers", "SIMULTANEOUS_GROUP_REQUIRES_TWO_MEMBERS",
     "a simultaneous group needs at least two members"},
    {"DuplicatedSimultaneousMember", "DUPLICATED_SIMULTANEOUS_MEMBER",
     "the same assignment appears more than once in the group"},
    {"MemberAlreadyInSimultaneousGroup", "MEMBER_ALREADY_IN_SIMULTANEOUS_GROUP",
     "an assignment can belong to only one simultaneous group"},
    {"SimultaneousMembersSlotCountMismatch", "SIMULTANEOUS_MEMBERS_SLOT_COUNT_MISMATCH",
     "all members of a simultaneous group must require the same weekly slots"},
    {"SimultaneousMembersShareClassGroup", "SIMULTANEOUS_MEMBERS_SHARE_CLASS_GROUP",
     "members of a simultaneous group cannot involve the same class group"},
    {"RequirementLockedBySimultaneousGroup", "REQUIREMENT_LOCKED_BY_SIMULTANEOUS_GROUP",
     "weekly slots are locked by simultaneous group "},
    {"ElectiveBlockLockedBySimultaneousGroup", "ELECTIVE_BLOCK_LOCKED_BY_SIMULTANEOUS_GROUP",
     "weekly slots are locked by simultaneous group "},
    {"FollowsGroupNotFound", "FOLLOWS_GROUP_NOT_FOUND", "follows group does not exist"},
    {"DuplicatedFollowsGroupName", "DUPLICATED_FOLLOWS_GROUP_NAME",
     "another follows group already has that name"},
    {"FollowsMembersMustDiffer", "FOLLOWS_MEMBERS_MUST_DIFFER",
     "an assignment cannot be required to follow itself"},
    {"FollowsMembersMustShareClassGroup", "FOLLOWS_MEMBERS_MUST_SHARE_CLASS_GROUP",
     "the two assignments must share at least one class group"},
    {"ComplementaryActivityNotFound", "COMPLEMENTARY_ACTIVITY_NOT_FOUND",
     "complementary activity does not exist"},
    {"InvalidComplementaryActivityCode", "INVALID_COMPLEMENTARY_ACTIVITY_CODE",
     "must be 1 to 4 letters"},
    {"DuplicatedComplementaryActivityCode", "DUPLICATED_COMPLEMENTARY_ACTIVITY_CODE",
     "another complementary activity already has that code"},
    {"InvalidComplementaryWeeklyHours", "INVALID_COMPLEMENTARY_WEEKLY_HOURS",
     "weekly hours must be greater than zero"},
    {"InvalidTeacherWeeklyOnCall", "INVALID_TEACHER_WEEKLY_ON_CALL",
     "the on-call count must be zero or positive"},
    {"TurnNotFound", "TURN_NOT_FOUND", "turn does not exist"},
    {"RosterPinSlotUnavailable", "ROSTER_PIN_SLOT_UNAVAILABLE",
     "the slot is not a class slot available to every group involved"},
    {"RosterPinConflict", "ROSTER_PIN_CONFLICT",
     "the pin double-books a group or exceeds the required weekly sessions"},
    {"RosterPinBlockPatternMismatch", "ROSTER_PIN_BLOCK_PATTERN_MISMATCH",
     "the pinned slots cannot be covered by the subject's block pattern"},
    {"InvalidTurnName", "INVALID_TURN_NAME", "turn name cannot be empty"},
    {"DuplicatedTurnName", "DUPLICATED_TURN_NAME", "another turn already has that name"},
});
// Compares the counts only. A forgotten row stops the build, but two swapped rows would still
// compile and give each of the two kinds the other's texts, so check the order by eye when
// editing.
static_assert(kTexts.size() == DomainError::kKindCount, "one row of texts per kind");

// Needs a kind that the enum declares, since the index is not checked at run time. The reference
// is to static data and can be kept.
const ErrorTexts& texts_of(DomainError::Kind kind) {
  return kTexts[static_cast<std::size_t>(kind)];
}

// The single test for whether the stored name belongs in the output. A further kind that carries a
// name must be added here, or message() and diagnostic() will leave its name out.
bool carries_group_name(DomainError::Kind kind) {
  return kind == DomainError::Kind::RequirementLockedBySimultaneousGroup ||
         kind == DomainError::Kind::ElectiveBlockLockedBySimultaneousGroup;
}

// Appends the text in double quotes with escapes, so that a name holding quotes or line breaks
// stays on one line and its end can be told. A name a"b comes out as "a\"b".
void append_quoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    // The unsigned copy matters for the range test below: where char is signed, a UTF-8 byte such
    // as 0xC3 is negative and would count as less than 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u{%x}", byte);
      out += escape;
    } else {
      // Bytes from 0x80 up also come here, so multi-byte UTF-8 characters are copied byte by byte
      // and remain whole.
      out.push_back(c);
    }
  }
  out.push_back('"');
}

}  // namespace

// Raise the locked kinds through these two factories: the public constructor takes a kind alone
// and would leave the group name empty. The error owns its own string, so a later rename of the
// group does not change it.
DomainError DomainError::requirement_locked_by_simultaneous_group(std::string group_name) {
  return DomainError(Kind::RequirementLockedBySimultaneousGroup, std::move(group_name));
}

DomainError DomainError::elective_block_locked_by_simultaneous_group(std::string group_name) {
  return DomainError(Kind::ElectiveBlockLockedBySimultaneousGroup, std::move(group_name));
}

std::string_view DomainError::variant_name() const { return texts_of(kind_).variant_name; }

std::string_view DomainError::code() const { return texts_of(kind_).code; }

std::string DomainError::message() const {
  // The table texts of the two locked kinds end in a space so that the name can follow directly:
  // group Choir gives "weekly slots are locked by simultaneous group Choir". Keep that space when
  // rewording them.
  std::string message(texts_of(kind_).message);
  if (carries_group_name(kind_)) message += group_name_;
  return message;
}

// For InvalidSubjectCode this gives "INVALID_SUBJECT_CODE: must be 1 to 4 letters".
std::string DomainError::text() const { return std::string(code()) + ": " + message(); }

std::string DomainError::diagnostic() const {
  std::string out(variant_name());
  // Other kinds give the bare variant name. A locked one with group Choir gives
  // RequirementLockedBySimultaneousGroup { group_name: "Choir" }.
  if (carries_group_name(kind_)) {
    out += " { group_name: ";
    append_quoted(out, group_name_);
    out += " }";
  }
  return out;
}

}  // namespace tessaryn::domain
