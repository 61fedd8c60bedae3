/*
 * Checks which variables of a new model get a hint from an earlier roster. The tests create the
 * Boolean variables in a known order, so that an index names a variable, pass the roster to
 * seed_hints_from_roster and read the hinted indexes back from the model. Lessons match by value,
 * so one whose slot or teacher differs adds no hint.
 */
#include "optimizer/src/run/seed_hints.hpp"

#include <gtest/gtest.h>

#include "optimizer/src/run/read_roster_solution.hpp"
#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

const InputSlot kSlot = class_slot(domain::DayOfWeek::Monday, 8, 1, id(90));

// Returns the variable indexes in the order of the hints, duplicates included; the hinted values
// are not looked at.
std::vector<std::int32_t> hinted(const cp_sat::ModelBuilder& model) {
  const auto& vars = model.model().solution_hint().vars();
  return {vars.begin(), vars.end()};
}

roster::RosteredAssignment lesson(const InputSlot& slot, std::uint16_t room,
                                  std::uint16_t teacher = 100) {
  return {id(20), id(1), id(teacher), std::nullopt, id(room), rostering_slot(slot)};
}

TEST(SeedHintsTest, LessonsMatchByValueAndPreferTheirRoomThenThePool) {
  struct Case {
    std::string name;
    std::vector<RoomChoice> choices;
    roster::RosteredAssignment session;
    std::vector<std::int32_t> expected;
  };
  InputSlot changed = kSlot;
  // Same day and time as kSlot, but 2 on-call teachers instead of 1, which is enough for the slots
  // to differ.
  changed.on_call_teachers_required = 2;
  const std::vector<Case> cases = {
      {"its room among the rooms",
       {RoomChoice::room(id(11)), RoomChoice::room(id(10))},
       lesson(kSlot, 10),
       {1}},
      {"its room gone: the first",
       {RoomChoice::room(id(11)), RoomChoice::room(id(12))},
       lesson(kSlot, 10),
       {0}},
      {"its room gone: the pool",
       {RoomChoice::room(id(11)), RoomChoice::pool(20)},
       lesson(kSlot, 10),
       {1}},
      {"the slot changed", {RoomChoice::room(id(10))}, lesson(changed, 10), {}},
      {"another teacher", {RoomChoice::room(id(10))}, lesson(kSlot, 10, 101), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cp_sat::ModelBuilder model;
    TimetableVars vars;
    for (const RoomChoice& choice : c.choices) {
      vars.lesson_placements.push_back(
          {kSlot, choice, id(20), id(1), id(100), model.new_bool_var(), std::nullopt});
    }
    roster::RosterSolution roster;
    // The same session twice must hint its variable twice: an expected {1} becomes {1, 1}, and an
    // empty list stays empty.
    roster.assignments = {c.session, c.session};
    seed_hints_from_roster(model, vars, roster);
    std::vector<std::int32_t> twice = c.expected;
    twice.insert(twice.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(hinted(model), twice);
  }
}

TEST(SeedHintsTest, ElectivesOnCallAndActivities) {
  cp_sat::ModelBuilder model;
  TimetableVars vars;
  const InputSlot other = class_slot(domain::DayOfWeek::Tuesday, 8);
  ElectiveBlockVars block{{{other, model.new_bool_var()}}, {}, {id(20)}, id(30)};  // 0
  block.placements.push_back(
      {kSlot, RoomChoice::pool(0), id(5), id(100), model.new_bool_var(), std::nullopt});  // 1
  vars.elective_block_vars = {block};
  vars.on_call_vars = {{kSlot, id(100), model.new_bool_var()},
                       {kSlot, id(101), model.new_bool_var()}};  // 2, 3
  const Literal together = model.new_bool_var();                 // 4
  vars.activity_vars.push_back({TogetherActivity{{id(100)}, {{kSlot, together}}}, id(40), 1});
  const Literal ana = model.new_bool_var();  // 5
  const Literal ben = model.new_bool_var();  // 6
  vars.activity_vars.push_back(
      {IndependentActivity{{{id(100), {{kSlot, ana}}}, {id(101), {{kSlot, ben}}}}}, id(41), 1});

  roster::RosterSolution roster;
  // The block no longer sits at kSlot, but its subject placement there is still hinted.
  roster.elective_sessions = {
      {id(30), rostering_slot(kSlot), {}, {{id(5), id(100), std::nullopt, id(99)}}},
      {id(31), rostering_slot(kSlot), {}, {}}};
  // Teacher 101 matches variable 3, while 102 has no on-call variable and is skipped.
  roster.on_call_sessions = {{rostering_slot(kSlot), {id(101), id(102)}}};
  // A together activity matches by id and slot, so teacher 999 does not stop the hint on 4. An
  // independent one goes by teacher: 101 gives 6, 103 has no entry, and 100 is absent from the
  // session, so 5 stays unhinted.
  roster.complementary_sessions = {{id(40), rostering_slot(kSlot), {id(999)}},
                                   {id(41), rostering_slot(kSlot), {id(101), id(103)}}};
  seed_hints_from_roster(model, vars, roster);
  EXPECT_EQ(hinted(model), (std::vector<std::int32_t>{1, 3, 4, 6}));

  cp_sat::ModelBuilder empty;
  // Without sessions the model's hint must stay unset, not merely empty.
  seed_hints_from_roster(empty, vars, roster::RosterSolution{});
  EXPECT_FALSE(empty.model().has_solution_hint());
}

}  // namespace
}  // namespace tessaryn::optimizer
