// Every edit the engine resolves applies, and replaying the edit log onto the first form of a
// saved roster gives exactly the roster stored after the last edit, through the stored texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "json/src/json_lines.hpp"
#include "roster/src/edits/roster_edit_engine.hpp"
#include "roster/src/edits/roster_edit_envelope.hpp"
#include "roster/tests/support/edit_school.hpp"

namespace tessaryn::roster {
namespace {

using domain::DayOfWeek;
using namespace testing;

// Picks commands among the school's slots, lessons, rooms, teachers and activities, with a
// few that name nothing.
class CommandPicker {
 public:
  // The seed fixes the sequence of commands, so a failing seed and step can be repeated. The
  // distribution's mapping may differ between standard libraries.
  explicit CommandPicker(unsigned seed) : random_(seed) {}

  RosterEditCommand next() {
    switch (pick(6)) {
      case 0:
        // Both lessons are drawn independently, so a swap of a lesson with itself can come up.
        // Braced initialisation evaluates left to right, which keeps the order of the draws fixed.
        return SwapRooms{lesson(), lesson()};
      case 1:
        return MoveToRoom{lesson(), room(number(1, 4, 99))};
      case 2:
        return AssignOnCall{slot_ref(), teacher(number(1, 5, 99))};
      case 3:
        return UnassignOnCall{slot_ref(), teacher(number(1, 5, 99))};
      case 4:
        return AssignComplementary{slot_ref(), teacher(number(1, 5, 99)),
                                   activity(number(1, 2, 99))};
      default:
        return UnassignComplementary{slot_ref(), teacher(number(1, 5, 99)),
                                     activity(number(1, 2, 99))};
    }
  }

 private:
  // Gives 0 to count - 1; count has to be at least 1, or the subtraction wraps.
  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }
  // Mostly from first to last; now and then `unknown`.
  std::uint16_t number(std::uint16_t first, std::uint16_t last, std::uint16_t unknown) {
    // About one draw in ten is the unknown number. Otherwise number(1, 4, 99) picks 0 to 3 and
    // adds 1, giving 1 to 4.
    if (pick(10) == 0) return unknown;
    return static_cast<std::uint16_t>(first + pick(last - first + 1));
  }
  SlotRef slot_ref() {
    // Some times are spelled differently on purpose: the first two entries are the same Monday
    // slot, so commands must resolve by the time meant and not by its text.
    const SlotRef slots[] = {
        {DayOfWeek::Monday, "08:00", "08:50"}, {DayOfWeek::Monday, "8:0", "08:50:00.0"},
        {DayOfWeek::Monday, "09:00", "09:50"}, {DayOfWeek::Tuesday, "08:00:00.0", "8:50"},
        {DayOfWeek::Friday, "08:00", "08:50"},
    };
    return slots[pick(std::size(slots))];
  }
  RosterSessionRef lesson() {
    const SlotRef at_8{DayOfWeek::Monday, "08:00", "08:50"};
    const SlotRef at_9{DayOfWeek::Monday, "9:00", "09:50"};
    // Two subjects of class groups and an elective subject share the 08:00 slot, so swaps can mix
    // both kinds of session, while pairs across 08:00 and 9:00 ask for a swap between different
    // times.
    const RosterSessionRef lessons[] = {
        AssignmentRef{class_group(1), subject(1), at_8},
        AssignmentRef{class_group(2), subject(2), at_8},
        AssignmentRef{class_group(1), subject(1), at_9},
        ElectiveSubjectRef{block(1), subject(3), at_8},
        AssignmentRef{class_group(2), subject(1), at_9},
    };
    return lessons[pick(std::size(lessons))];
  }

  std::mt19937 random_;
};

TEST(EditReplay, ReplayingTheEditLogGivesTheStoredRoster) {
  const domain::School school = edit_school();
  const RosterSolution first_form = edit_roster();
  const std::string first_form_text = RosterSolution::write_json_pretty(first_form).value();
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    CommandPicker picker(seed);
    // Starts from the text rather than from first_form, so the edited roster and the replayed one
    // below begin with exactly the same reading.
    RosterSolution roster = RosterSolution::read_json(first_form_text).value();
    std::string edit_log;
    std::uint64_t edits = 0;
    for (int step = 0; step < 400; ++step) {
      const RosterEditCommand command = picker.next();
      auto event = resolve_roster_edit(school, roster, command);
      // A command the engine refuses is neither applied nor logged, so the log holds just the
      // edits that changed the roster.
      if (!event) continue;
      // Stops the test at once, since after a failed apply the roster and the log would no longer
      // describe the same edits.
      ASSERT_TRUE(apply_edit_to_solution(roster, *event))
          << "seed " << seed << " step " << step << ": a resolved edit did not apply";
      // The sequence number is raised before use, so the log starts at 1 and edits ends as the
      // number of lines. The event id comes from the step instead and skips the refused ones.
      const RosterEditEnvelope envelope{.seq = ++edits,
                                        .event_id = test_id(0x90, static_cast<std::uint16_t>(step)),
                                        .at = domain::Timestamp::now_utc(),
                                        .actor = "local",
                                        .event = *event};
      edit_log += json::json_line(RosterEditEnvelope::write_json(envelope).value());
    }
    // Guards the test itself: if nearly all of the 400 commands were refused, the comparison below
    // would prove little.
    EXPECT_GT(edits, 100u) << "seed " << seed;
    const std::string stored_text = RosterSolution::write_json_pretty(roster).value();

    RosterSolution replayed = RosterSolution::read_json(first_form_text).value();
    auto lines = json::read_json_lines(edit_log, RosterEditEnvelope::table());
    ASSERT_TRUE(lines) << lines.error().message;
    ASSERT_EQ(lines->size(), edits);
    // The logged events are applied as they were read, without resolving commands again; the log
    // alone must be enough to rebuild the roster.
    for (const RosterEditEnvelope& line : *lines) {
      ASSERT_TRUE(apply_edit_to_solution(replayed, line.event)) << "seed " << seed;
    }
    // Compares the stored text byte for byte, and the next line compares the values after reading
    // that text, so a difference in either layout or content shows up.
    EXPECT_EQ(RosterSolution::write_json_pretty(replayed).value(), stored_text) << "seed " << seed;
    EXPECT_EQ(replayed, RosterSolution::read_json(stored_text).value()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tessaryn::roster
