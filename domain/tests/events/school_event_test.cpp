/*
 * Pins down the tables that describe event kinds and stored records: tags, type names, positions
 * and the keys of each payload. Tags and keys are compared as exact text and in order, so renaming
 * or moving an entry fails here. The helper reads the keys from the field list of a type, which
 * serves events and mementos alike.
 */
#include "domain/src/events/school_event.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "domain/tests/support/school_event_names.hpp"

namespace tessaryn::domain {
namespace {

template <typename Kind>
std::vector<std::string_view> keys_of() {
  std::vector<std::string_view> keys;
  // The comma fold runs from left to right, so the keys keep the order of the field list. A type
  // without fields gives an empty list.
  std::apply([&](const auto&... field) { (keys.push_back(field.key), ...); }, Kind::fields());
  return keys;
}

TEST(SchoolEventKinds, TagsAreDistinctAndMapBackToTheirIndex) {
  std::set<std::string_view> tags(kSchoolEventTags.begin(), kSchoolEventTags.end());
  // A set drops repeats, so its size equals the number of kinds only if no two share a tag.
  EXPECT_EQ(tags.size(), kSchoolEventKindCount);
  for (std::size_t i = 0; i < kSchoolEventKindCount; ++i) {
    EXPECT_EQ(school_event_kind_from_tag(kSchoolEventTags[i]), i);
  }
  // Lookup is exact: neither the capital letter of the type name nor a leading space is forgiven.
  EXPECT_EQ(school_event_kind_from_tag("TeacherRemoved"), std::nullopt);
  EXPECT_EQ(school_event_kind_from_tag(" teacherRemoved"), std::nullopt);
}

TEST(SchoolEventKinds, TableEndsAndTypeNames) {
  EXPECT_EQ(kSchoolEventTags.front(), "schoolRenamed");
  // Fixed positions in the middle catch a kind inserted or removed between the two ends.
  EXPECT_EQ(kSchoolEventTags[42], "classAssignmentsCleared");
  EXPECT_EQ(kSchoolEventTags[68], "rosterPinsCleared");
  EXPECT_EQ(kSchoolEventTags.back(), "followsGroupRemoved");
  EXPECT_EQ(school_event_type_name(20), "TeacherAdded");
  EXPECT_EQ(kSchoolEventTypeName<TeacherAdded>, "TeacherAdded");
  EXPECT_TRUE(kSchoolEventIsUnit<ClassAssignmentsCleared>);
  // This kind has no fields either, yet is not a unit. The difference cannot be told from an empty
  // field list.
  EXPECT_FALSE(kSchoolEventIsUnit<RosterPinsCleared>);
}

TEST(SchoolEventKinds, PayloadKeysInStoredOrder) {
  EXPECT_EQ(keys_of<TimeSlotsAddedToDays>(),
            (std::vector<std::string_view>{"days", "start_time", "end_time",
                                           "on_call_teachers_required", "kind", "generated_ids"}));
  EXPECT_EQ(keys_of<ComplementaryActivityCreated>().size(), 9u);
  EXPECT_EQ(keys_of<TimeSlotsTurnSet>(),
            (std::vector<std::string_view>{"time_slot_ids", "turn_id"}));
  EXPECT_TRUE(keys_of<RosterPinsCleared>().empty());
  EXPECT_TRUE(keys_of<ClassAssignmentsCleared>().empty());
  EXPECT_EQ(keys_of<StateRestored>(), (std::vector<std::string_view>{"to_version", "memento"}));
}

TEST(SchoolEventKinds, EventKnowsItsKind) {
  const SchoolEvent event{TeacherRenamed{.teacher_id = EntityId::new_v4(), .to = "Ana"}};
  EXPECT_EQ(event.value.index(), kSchoolEventIndex<TeacherRenamed>);
  EXPECT_EQ(event.tag(), "teacherRenamed");
  ASSERT_NE(event.get_if<TeacherRenamed>(), nullptr);
  EXPECT_EQ(event.get_if<TeacherRenamed>()->to, "Ana");
  // Asking for a kind the event does not hold gives null, so callers must test the pointer before
  // using it.
  EXPECT_EQ(event.get_if<TeacherRemoved>(), nullptr);
}

TEST(SchoolMementoRecord, SeventeenMembersInStoredOrder) {
  const std::vector<std::string_view> keys = keys_of<SchoolMemento>();
  // Stops the test on a wrong count, since the fixed indexes below could then read past the end.
  ASSERT_EQ(keys.size(), 17u);
  EXPECT_EQ(keys.front(), "id");
  EXPECT_EQ(keys[5], "schedule");
  EXPECT_EQ(keys[14], "rosteringObjectives");
  EXPECT_EQ(keys.back(), "turns");
  EXPECT_EQ(keys_of<ComplementaryActivityMemento>()[2], "code");
  EXPECT_EQ(keys_of<SubjectMemento>()[2], "color");
}

}  // namespace
}  // namespace tessaryn::domain
