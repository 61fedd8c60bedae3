/*
 * Checks the table of domain errors: variant names, codes, messages and the two written forms,
 * text and diagnostic. One test runs through the kinds by number and derives each expected code
 * from the variant name, and another fixes chosen numbers to exact texts. The last covers the two
 * kinds that carry a group name, which are built through factory functions instead of the plain
 * constructor.
 */
#include "domain/src/values/domain_error.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;

// Upper snake case of a variant name: "_" before every capital after the first.
std::string upper_snake(std::string_view name) {
  std::string code;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The check on i keeps a leading underscore away, so "TurnNotFound" becomes TURN_NOT_FOUND.
    // The cast to unsigned char is needed because isupper and toupper are undefined for negative
    // char values.
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) code.push_back('_');
    code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))));
  }
  return code;
}

TEST(DomainErrorTest, EveryVariantHasItsCodeAndTextForm) {
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < DomainError::kKindCount; ++i) {
    const DomainError error(static_cast<Kind>(i));
    EXPECT_EQ(error.code(), upper_snake(error.variant_name())) << error.variant_name();
    EXPECT_EQ(error.text(), std::string(error.code()) + ": " + error.message());
    EXPECT_FALSE(error.message().empty());
    EXPECT_NE(error.message().back(), '.');
    // The set keeps views after the error object is gone, so variant_name must return text that
    // outlives the error.
    names.insert(error.variant_name());
  }
  // A set drops duplicates, so 65 entries also prove that no two of the 65 names are equal. Adding
  // a kind means raising this number.
  EXPECT_EQ(names.size(), 65u);
}

TEST(DomainErrorTest, TableEntriesAtTheirPositions) {
  struct Case {
    std::size_t position;
    std::string_view variant;
    std::string_view text;
  };
  // The positions are the numeric values of Kind. Inserting or moving a kind shifts those after it
  // and makes these cases fail, even when names and messages still agree with each other.
  for (const Case& c : {
           Case{0, "DuplicatedSubject", "DUPLICATED_SUBJECT: subject already exists"},
           Case{2, "InvalidSubjectColor",
                "INVALID_SUBJECT_COLOR: must be a hex color like #RRGGBB"},
           Case{3, "InvalidSubjectCode", "INVALID_SUBJECT_CODE: must be 1 to 4 letters"},
           Case{14, "InvalidTeacherIdCard",
                "INVALID_TEACHER_ID_CARD: must be between 1 and 32 characters"},
           Case{17, "InvalidOnCallCount",
                "INVALID_ON_CALL_COUNT: on-call teacher count must be zero or positive"},
           Case{35, "CoTeacherSameAsPrimary",
                "CO_TEACHER_SAME_AS_PRIMARY: the co-teacher must differ from the primary teacher"},
           Case{38, "SpreadExceedsClassDays",
                "SPREAD_EXCEEDS_CLASS_DAYS: spread places one lesson per day, so weekly slots "
                "cannot exceed the class days"},
           Case{55, "InvalidComplementaryActivityCode",
                "INVALID_COMPLEMENTARY_ACTIVITY_CODE: must be 1 to 4 letters"},
           Case{58, "InvalidTeacherWeeklyOnCall",
                "INVALID_TEACHER_WEEKLY_ON_CALL: the on-call count must be zero or positive"},
           Case{61, "RosterPinConflict",
                "ROSTER_PIN_CONFLICT: the pin double-books a group or exceeds the required weekly "
                "sessions"},
           Case{64, "DuplicatedTurnName",
                "DUPLICATED_TURN_NAME: another turn already has that name"},
       }) {
    const DomainError error(static_cast<Kind>(c.position));
    EXPECT_EQ(error.variant_name(), c.variant);
    EXPECT_EQ(error.text(), c.text);
  }
}

TEST(DomainErrorTest, LockedVariantsCarryTheGroupName) {
  const DomainError requirement =
      DomainError::requirement_locked_by_simultaneous_group("Banda \"EF\" ñ");
  EXPECT_EQ(requirement.kind(), Kind::RequirementLockedBySimultaneousGroup);
  EXPECT_EQ(requirement.variant_name(), "RequirementLockedBySimultaneousGroup");
  EXPECT_EQ(requirement.text(),
            "REQUIREMENT_LOCKED_BY_SIMULTANEOUS_GROUP: weekly slots are locked by simultaneous "
            "group Banda \"EF\" ñ");
  // The text form appends the group name as it is, while the diagnostic form puts it in quotes and
  // escapes the quotes inside it; ñ stays unescaped in both.
  EXPECT_EQ(requirement.diagnostic(),
            "RequirementLockedBySimultaneousGroup { group_name: \"Banda \\\"EF\\\" ñ\" }");

  // An empty name is accepted: the text then ends in a space, and the diagnostic shows an empty
  // pair of quotes.
  const DomainError block = DomainError::elective_block_locked_by_simultaneous_group("");
  EXPECT_EQ(block.text(),
            "ELECTIVE_BLOCK_LOCKED_BY_SIMULTANEOUS_GROUP: weekly slots are locked by "
            "simultaneous group ");
  EXPECT_EQ(block.diagnostic(), "ElectiveBlockLockedBySimultaneousGroup { group_name: \"\" }");
  EXPECT_EQ(DomainError(Kind::TurnNotFound).diagnostic(), "TurnNotFound");
  // Equality takes in the group name as well as the kind, so these two errors of the same kind
  // differ.
  EXPECT_NE(DomainError::elective_block_locked_by_simultaneous_group("A"),
            DomainError::elective_block_locked_by_simultaneous_group("B"));
}

}  // namespace
}  // namespace tessaryn::domain
