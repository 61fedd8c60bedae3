#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace tessaryn::domain {

// The one error of the school domain model: 65 variants in a fixed order, each with a variant
// name, a code and an English message. The two locked-by-simultaneous-group variants carry the
// name the group had when the error was raised.
class DomainError {
 public:
  enum class Kind : std::uint8_t {
    DuplicatedSubject,
    DuplicatedSubjectName,
    InvalidSubjectColor,
    InvalidSubjectCode,
    DuplicatedSubjectCode,
    DuplicatedTeacher,
    DuplicatedDepartment,
    DuplicatedDepartmentName,
    DuplicatedClassGroupName,
    DuplicatedRoomName,
    InvalidNumberOfStudents,
    InvalidRoomCapacity,
    PreferredRoomTooSmall,
    PreferredRoomSubjectSpecific,
    InvalidTeacherIdCard,
    DuplicatedTeacherIdCard,
    InvalidTimeSlotRange,
    InvalidOnCallCount,
    OverlappingTimeSlot,
    SubjectNotFound,
    TeacherNotFound,
    DepartmentNotFound,
    ClassGroupNotFound,
    RoomNotFound,
    TimeSlotNotFound,
    SchoolNotFound,
    SubjectNotRequiredInClassGroup,
    ElectiveBlockNotFound,
    DuplicatedElectiveBlockName,
    ElectiveBlockRequiresSubjects,
    ElectiveBlockRequiresParticipants,
    ElectiveBlockSubjectNotInBlock,
    DuplicatedSubjectInElectiveBlock,
    DuplicatedTeacherInElectiveBlock,
    CoTeacherRequiresPrimaryTeacher,
    CoTeacherSameAsPrimary,
    FixedBlocksSumMismatch,
    FixedBlocksGapsMismatch,
    SpreadExceedsClassDays,
    FixedBlocksExceedClassDays,
    WeeklySlotsExceedScheduleCapacity,
    SimultaneousGroupNotFound,
    DuplicatedSimultaneousGroupName,
    SimultaneousGroupRequiresTwoMembers,
    DuplicatedSimultaneousMember,
    MemberAlreadyInSimultaneousGroup,
    SimultaneousMembersSlotCountMismatch,
    SimultaneousMembersShareClassGroup,
    RequirementLockedBySimultaneousGroup,
    ElectiveBlockLockedBySimultaneousGroup,
    FollowsGroupNotFound,
    DuplicatedFollowsGroupName,
    FollowsMembersMustDiffer,
    FollowsMembersMustShareClassGroup,
    ComplementaryActivityNotFound,
    InvalidComplementaryActivityCode,
    DuplicatedComplementaryActivityCode,
    InvalidComplementaryWeeklyHours,
    InvalidTeacherWeeklyOnCall,
    TurnNotFound,
    RosterPinSlotUnavailable,
    RosterPinConflict,
    RosterPinBlockPatternMismatch,
    InvalidTurnName,
    DuplicatedTurnName,
  };
  static constexpr std::size_t kKindCount = static_cast<std::size_t>(Kind::DuplicatedTurnName) + 1;

  DomainError(Kind kind) : kind_(kind) {}  // NOLINT(google-explicit-constructor)
  static DomainError requirement_locked_by_simultaneous_group(std::string group_name);
  static DomainError elective_block_locked_by_simultaneous_group(std::string group_name);

  Kind kind() const { return kind_; }
  // Empty for every variant but the two locked ones.
  const std::string& group_name() const { return group_name_; }

  std::string_view variant_name() const;
  std::string_view code() const;
  std::string message() const;
  // "CODE: message".
  std::string text() const;
  // The variant name, for the locked variants followed by ` { group_name: "..." }`.
  std::string diagnostic() const;

  friend bool operator==(const DomainError&, const DomainError&) = default;

 private:
  DomainError(Kind kind, std::string group_name)
      : kind_(kind), group_name_(std::move(group_name)) {}

  Kind kind_;
  std::string group_name_;
};

// The result of a change method: success, or the first broken rule.
using DomainResult = std::expected<void, DomainError>;

inline std::unexpected<DomainError> domain_error(DomainError::Kind kind) {
  return std::unexpected<DomainError>(DomainError(kind));
}

}  // namespace tessaryn::domain
