/*
 * Tests groups of lessons that run at the same time, whose members are either a class group's
 * subject requirement or an elective block. The fixture lays out a small school with the builders,
 * and the tests then call the change methods through SchoolUnderTest. They cover the order of the
 * member checks, renaming and removal, replacing members, handing a block pattern to all members,
 * pruning members that no longer resolve, and looking up the group that holds a member. The weekly
 * slot counts and the participants in the fixture are chosen so that each check can be triggered.
 */
#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;
using enum DayOfWeek;

// Five days of four class slots. Class groups 1-4 take subject 1 three times a week; group 1
// also takes subject 2 four times a week. Block 1 (groups 3 and 4) and block 2 (group 4) run
// three times a week.
class GroupsTest : public testing::Test {
 protected:
  // Only class groups, requirements and blocks are placed. The subjects exist merely as ids inside
  // the requirements, which is enough for members to resolve.
  GroupsTest() : school_(school_with_week(5, 4)) {
    for (const std::uint16_t group : {1, 2, 3, 4}) {
      put_class_group(school_, class_group_id(group));
      put_requirement(school_, class_group_id(group), subject_id(1), 3);
    }
    // Four weekly slots against three everywhere else, which supplies the mismatched member for
    // the slot count check.
    put_requirement(school_, class_group_id(1), subject_id(2), 4);
    put_elective_block(school_, block_id(1), {class_group_id(3), class_group_id(4)}, 3);
    put_elective_block(school_, block_id(2), {class_group_id(4)}, 3);
  }

  // Returns nothing on success and the error kind on refusal, so both outcomes can be compared in
  // one expression.
  std::optional<Kind> add(std::uint16_t id, std::string name, std::vector<GroupMember> members) {
    const DomainResult result =
        school_.add_simultaneous_group(group_id(id), std::move(name), std::move(members));
    return result ? std::nullopt : std::optional(result.error().kind());
  }

  SchoolUnderTest school_;
};

// The cases follow the order in which the checks run. Several inputs break a later rule as well,
// so they also prove which check comes first: BAND comes with no members at all and still reports
// the name.
TEST_F(GroupsTest, MemberChecksInOrder) {
  ASSERT_EQ(add(1, "Band", {requirement_member(1, 1), requirement_member(2, 1)}), std::nullopt);
  struct Case {
    const char* what;
    std::string name;
    std::vector<GroupMember> members;
    Kind error;
  };
  // The duplicate case also lists the unknown group 9, yet the duplicate is reported. In the last
  // case block 1 already includes class group 3, so that group would have to be in two lessons at
  // once.
  for (const Case& c : {
           Case{"name taken, any case", "BAND", {}, Kind::DuplicatedSimultaneousGroupName},
           Case{"one member, even unknown",
                "Other",
                {requirement_member(9, 9)},
                Kind::SimultaneousGroupRequiresTwoMembers},
           Case{"same member twice",
                "Other",
                {requirement_member(3, 1), requirement_member(3, 1), requirement_member(9, 9)},
                Kind::DuplicatedSimultaneousMember},
           Case{"member of another group",
                "Other",
                {requirement_member(3, 1), requirement_member(1, 1)},
                Kind::MemberAlreadyInSimultaneousGroup},
           Case{"unknown class group",
                "Other",
                {requirement_member(3, 1), requirement_member(9, 1)},
                Kind::ClassGroupNotFound},
           Case{"no requirement",
                "Other",
                {requirement_member(3, 1), requirement_member(3, 5)},
                Kind::SubjectNotRequiredInClassGroup},
           Case{"unknown block",
                "Other",
                {requirement_member(3, 1), block_member(9)},
                Kind::ElectiveBlockNotFound},
           Case{"weekly slots differ",
                "Other",
                {requirement_member(3, 1), requirement_member(1, 2)},
                Kind::SimultaneousMembersSlotCountMismatch},
           Case{"class group twice",
                "Other",
                {block_member(1), requirement_member(3, 1)},
                Kind::SimultaneousMembersShareClassGroup},
       }) {
    EXPECT_EQ(add(2, c.name, c.members), c.error) << c.what;
  }
  // None of the refused calls may have left a group behind.
  EXPECT_EQ(school_.simultaneous_groups().size(), 1u);
  // The trailing space makes this a different name, so the name check passes and the call fails
  // later, on 3 against 4 weekly slots.
  EXPECT_EQ(add(2, "band ", {block_member(1), requirement_member(1, 2)}),
            Kind::SimultaneousMembersSlotCountMismatch);
  // The accented letter also makes the name distinct from Band. Block 2 holds only class group 4,
  // so it can run beside a lesson of group 3.
  EXPECT_EQ(add(2, "Bánd", {block_member(2), requirement_member(3, 1)}), std::nullopt);
}

TEST_F(GroupsTest, RenameAndRemove) {
  ASSERT_EQ(add(1, "Band", {requirement_member(1, 1), requirement_member(2, 1)}), std::nullopt);
  ASSERT_EQ(add(2, "Other", {requirement_member(3, 1), block_member(2)}), std::nullopt);
  // The id is unknown too, so the name check must run before the lookup. The same id with a free
  // name then reports the missing group.
  EXPECT_EQ(school_.rename_simultaneous_group(group_id(9), "band").error().kind(),
            Kind::DuplicatedSimultaneousGroupName);
  EXPECT_EQ(school_.rename_simultaneous_group(group_id(9), "New").error().kind(),
            Kind::SimultaneousGroupNotFound);
  // A group's own name does not count as taken, so changing only its case is allowed.
  EXPECT_TRUE(school_.rename_simultaneous_group(group_id(1), "BAND").has_value());
  EXPECT_EQ(school_.find_simultaneous_group(group_id(1))->name, "BAND");
  EXPECT_EQ(school_.remove_simultaneous_group(group_id(9)).error().kind(),
            Kind::SimultaneousGroupNotFound);
  EXPECT_TRUE(school_.remove_simultaneous_group(group_id(2)).has_value());
  EXPECT_EQ(school_.find_simultaneous_group(group_id(2)), nullptr);
}

// When members are replaced, the group being edited is left out of the check for members held by a
// group; otherwise keeping requirement 2 here would be refused. The empty list for an unknown id
// shows that the lookup comes before the member count.
TEST_F(GroupsTest, ReplacingMembersMayKeepTheGroupsOwn) {
  ASSERT_EQ(add(1, "Band", {requirement_member(1, 1), requirement_member(2, 1)}), std::nullopt);
  EXPECT_EQ(school_.set_simultaneous_group_members(group_id(9), {}).error().kind(),
            Kind::SimultaneousGroupNotFound);
  ASSERT_TRUE(school_
                  .set_simultaneous_group_members(
                      group_id(1), {requirement_member(2, 1), requirement_member(3, 1)})
                  .has_value());
  EXPECT_EQ(school_.find_simultaneous_group(group_id(1))->members,
            (std::vector<GroupMember>{requirement_member(2, 1), requirement_member(3, 1)}));
}

// The pattern is applied member by member in stored order, and a failure does not undo the members
// already changed. Callers that need all or nothing have to provide for it themselves.
TEST_F(GroupsTest, PatternGoesToEveryMemberUntilOneFails) {
  ASSERT_EQ(add(1, "Band", {requirement_member(1, 1), requirement_member(2, 1), block_member(2)}),
            std::nullopt);
  // Fixed blocks must add up to the weekly slots: 2 + 1 = 3 fits all three members.
  const BlockPattern blocks = BlockPattern::fixed_blocks({2, 1});
  ASSERT_TRUE(school_.set_simultaneous_group_pattern(group_id(1), blocks).has_value());
  EXPECT_EQ(school_.find_requirement(class_group_id(2), subject_id(1))->block_pattern, blocks);
  EXPECT_EQ(school_.find_elective_block(block_id(2))->block_pattern, blocks);

  // The block's slots changed behind the group's back: the requirements take the pattern, the
  // block refuses it.
  elective_block(school_, block_id(2)).weekly_slots_required = 4;
  // 1 + 1 + 1 = 3 still suits the requirements, but the block now needs 4. It comes last in the
  // group, so both requirements have already changed when it refuses.
  const BlockPattern three = BlockPattern::fixed_blocks({1, 1, 1});
  EXPECT_EQ(school_.set_simultaneous_group_pattern(group_id(1), three).error().kind(),
            Kind::FixedBlocksSumMismatch);
  EXPECT_EQ(school_.find_requirement(class_group_id(1), subject_id(1))->block_pattern, three);
  EXPECT_EQ(school_.find_elective_block(block_id(2))->block_pattern, blocks);

  // Six slots a week cannot be spread over five class days. The builder stores such requirements
  // unchecked, and the group can be formed because both members have the same count.
  put_requirement(school_, class_group_id(2), subject_id(3), 6);
  put_requirement(school_, class_group_id(3), subject_id(3), 6);
  ASSERT_EQ(add(2, "Six", {requirement_member(2, 3), requirement_member(3, 3)}), std::nullopt);
  // A full copy taken before the refused call shows that a failure on the first member leaves the
  // school as it was.
  const SchoolUnderTest with_six = school_;
  EXPECT_EQ(
      school_.set_simultaneous_group_pattern(group_id(2), BlockPattern::spread()).error().kind(),
      Kind::SpreadExceedsClassDays);
  EXPECT_EQ(school_, with_six);
  EXPECT_EQ(school_.set_simultaneous_group_pattern(group_id(9), three).error().kind(),
            Kind::SimultaneousGroupNotFound);
}

// Pruning removes members whose requirement or block is gone, then drops groups left with fewer
// than two. Group Two goes from two members to one and disappears; group Three goes from three to
// two and stays, with the rest in their old order.
TEST_F(GroupsTest, PruneDropsUnresolvedMembersAndSmallGroups) {
  ASSERT_EQ(add(1, "Two", {requirement_member(1, 1), requirement_member(2, 1)}), std::nullopt);
  // A fifth class group supplies the third member, because group 4 already takes part through
  // block 2.
  put_class_group(school_, class_group_id(5));
  put_requirement(school_, class_group_id(5), subject_id(1), 3);
  ASSERT_EQ(add(2, "Three", {requirement_member(3, 1), block_member(2), requirement_member(5, 1)}),
            std::nullopt);

  // Placing a class group again under the same id replaces it with an empty one, which leaves the
  // members pointing at requirements that no longer exist. The groups keep those members until the
  // prune call.
  put_class_group(school_, class_group_id(2));  // loses its requirements
  put_class_group(school_, class_group_id(3));
  school_.prune_simultaneous_groups();
  EXPECT_EQ(school_.find_simultaneous_group(group_id(1)), nullptr);
  EXPECT_EQ(school_.find_simultaneous_group(group_id(2))->members,
            (std::vector<GroupMember>{block_member(2), requirement_member(5, 1)}));
}

TEST_F(GroupsTest, FindsTheGroupThatLocksAMember) {
  ASSERT_EQ(add(1, "Band", {requirement_member(1, 1), block_member(2)}), std::nullopt);
  EXPECT_EQ(school_.simultaneous_group_containing(block_member(2))->name, "Band");
  EXPECT_EQ(school_.simultaneous_group_containing(block_member(1)), nullptr);
  // Resolving works for a block that is in no group. It yields the weekly slots and the
  // participating class groups, the values needed to compare members with each other.
  const auto resolved = school_.resolve_simultaneous_member(block_member(1));
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->weekly_slots, 3);
  EXPECT_EQ(resolved->class_group_ids,
            (std::vector<EntityId>{class_group_id(3), class_group_id(4)}));
}

}  // namespace
}  // namespace tessaryn::domain
