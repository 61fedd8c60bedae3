/*
 * Checks groups that say one member follows another, where a member is a class group's requirement
 * or an elective block. The fixture gives class groups 1 and 2 the same two subjects and leaves
 * class group 3 with the block alone, so members can be chosen that do or do not share a class
 * group. The tests cover the order of the checks on adding, the same rules on later edits, and the
 * deletion of groups whose members disappear.
 */
#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;

// Class groups 1 and 2 take subjects 1 and 2; block 1 has class groups 1 and 3.
class FollowsGroupsTest : public testing::Test {
 protected:
  // The class groups are put in before the requirements and the block that refer to them.
  FollowsGroupsTest() : school_(school_with_week(5, 4)) {
    for (const std::uint16_t group : {1, 2, 3}) put_class_group(school_, class_group_id(group));
    for (const std::uint16_t group : {1, 2}) {
      put_requirement(school_, class_group_id(group), subject_id(1), 2);
      put_requirement(school_, class_group_id(group), subject_id(2), 2);
    }
    put_elective_block(school_, block_id(1), {class_group_id(1), class_group_id(3)}, 2);
  }

  // Breaks are always allowed for groups added here, so a later switch to false is a visible
  // change.
  std::optional<Kind> add(std::uint16_t id, std::string name, const GroupMember& before,
                          const GroupMember& after) {
    const DomainResult result =
        school_.add_follows_group(group_id(id), std::move(name), before, after, true);
    return result ? std::nullopt : std::optional(result.error().kind());
  }

  SchoolUnderTest school_;
};

TEST_F(FollowsGroupsTest, MemberChecksInOrder) {
  ASSERT_EQ(add(1, "Lab", requirement_member(1, 1), requirement_member(1, 2)), std::nullopt);
  // This call breaks three rules: a taken name in other case, equal members and an unknown class
  // group. The name is reported first, and the next call, with a free name, fails on the equal
  // members.
  EXPECT_EQ(add(2, "LAB", requirement_member(9, 9), requirement_member(9, 9)),
            Kind::DuplicatedFollowsGroupName);
  EXPECT_EQ(add(2, "Other", requirement_member(9, 9), requirement_member(9, 9)),
            Kind::FollowsMembersMustDiffer);
  // Both members are unknown. The one that goes before is checked first, so its class group is
  // reported and not block 9.
  EXPECT_EQ(add(2, "Other", requirement_member(9, 1), block_member(9)), Kind::ClassGroupNotFound);
  EXPECT_EQ(add(2, "Other", requirement_member(1, 1), block_member(9)),
            Kind::ElectiveBlockNotFound);
  // Class group 3 exists but has no requirement for subject 1.
  EXPECT_EQ(add(2, "Other", requirement_member(1, 1), requirement_member(3, 1)),
            Kind::SubjectNotRequiredInClassGroup);
  EXPECT_EQ(add(2, "Other", requirement_member(1, 1), requirement_member(2, 2)),
            Kind::FollowsMembersMustShareClassGroup);
  // Block 1 includes class group 1, so a block and a requirement can share a class group. The
  // stored group keeps the roles in the order given.
  EXPECT_EQ(add(2, "Other", block_member(1), requirement_member(1, 1)), std::nullopt);
  const FollowsGroup& stored = *school_.find_follows_group(group_id(2));
  EXPECT_EQ(stored.before, block_member(1));
  EXPECT_EQ(stored.after, requirement_member(1, 1));
  EXPECT_TRUE(stored.allow_break);
}

TEST_F(FollowsGroupsTest, ChangesOfAGroup) {
  ASSERT_EQ(add(1, "Lab", requirement_member(1, 1), requirement_member(1, 2)), std::nullopt);
  ASSERT_EQ(add(2, "Art", requirement_member(2, 1), requirement_member(2, 2)), std::nullopt);
  // The group is unknown as well, but the name clash with "Art" is reported first.
  EXPECT_EQ(school_.rename_follows_group(group_id(9), "art").error().kind(),
            Kind::DuplicatedFollowsGroupName);
  EXPECT_EQ(school_.rename_follows_group(group_id(9), "New").error().kind(),
            Kind::FollowsGroupNotFound);
  EXPECT_TRUE(school_.rename_follows_group(group_id(2), "ART").has_value());

  EXPECT_EQ(school_
                .set_follows_group_members(group_id(9), requirement_member(1, 1),
                                           requirement_member(1, 2))
                .error()
                .kind(),
            Kind::FollowsGroupNotFound);
  // Editing the members applies the same rule as adding: these two belong to class groups 1 and 2.
  EXPECT_EQ(school_
                .set_follows_group_members(group_id(1), requirement_member(1, 1),
                                           requirement_member(2, 2))
                .error()
                .kind(),
            Kind::FollowsMembersMustShareClassGroup);
  // The same two members in reverse order are a valid change, so group 1 does not conflict with
  // its own earlier order.
  ASSERT_TRUE(school_
                  .set_follows_group_members(group_id(1), requirement_member(1, 2),
                                             requirement_member(1, 1))
                  .has_value());
  EXPECT_EQ(school_.find_follows_group(group_id(1))->before, requirement_member(1, 2));

  EXPECT_EQ(school_.set_follows_group_allow_break(group_id(9), false).error().kind(),
            Kind::FollowsGroupNotFound);
  ASSERT_TRUE(school_.set_follows_group_allow_break(group_id(1), false).has_value());
  EXPECT_FALSE(school_.find_follows_group(group_id(1))->allow_break);

  EXPECT_EQ(school_.remove_follows_group(group_id(9)).error().kind(), Kind::FollowsGroupNotFound);
  EXPECT_TRUE(school_.remove_follows_group(group_id(2)).has_value());
  EXPECT_EQ(school_.follows_groups().size(), 1u);
}

TEST_F(FollowsGroupsTest, CleanUpDeletesGroupsWithAMemberGone) {
  ASSERT_EQ(add(1, "Before gone", requirement_member(2, 1), requirement_member(2, 2)),
            std::nullopt);
  ASSERT_EQ(add(2, "After gone", requirement_member(1, 2), block_member(1)), std::nullopt);
  ASSERT_EQ(add(3, "Stays", requirement_member(1, 1), requirement_member(1, 2)), std::nullopt);
  // Putting class group 2 in again is expected to leave it without its requirements, so "Before
  // gone" has lost its members.
  put_class_group(school_, class_group_id(2));
  // Removing the block runs the clean-up. It deletes "After gone", which names the block, and also
  // the group broken by the previous step, so the check is not limited to the removed block.
  ASSERT_TRUE(school_.remove_elective_block(block_id(1)).has_value());
  EXPECT_EQ(school_.follows_groups().size(), 1u);
  EXPECT_EQ(school_.follows_groups().front()->name, "Stays");
}

}  // namespace
}  // namespace tessaryn::domain
