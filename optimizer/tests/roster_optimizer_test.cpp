/*
 * Runs the whole optimizer on small generated schools and judges it from outside, by the roster or
 * error it returns and the events it reports on the way. The first test records both event streams
 * under one lock and checks their order and clock. The others change one thing in a school and
 * expect a particular error, repair or proof. Tests with no use for events pass null sinks.
 */
#include "optimizer/src/run/roster_optimizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "optimizer/tests/roster_hard_rules.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

// Both sinks write here under the mutex. order and seconds gain one entry per event of either kind
// and so run in parallel, whereas progress and activity are indexed by their own kind.
struct Events {
  std::mutex mutex;
  std::vector<SolutionProgressEvent> progress;
  std::vector<OptimizerActivityEvent> activity;
  std::vector<char> order;      // 'p' progress, 'a' activity
  std::vector<double> seconds;  // of every event, in arrival order
};

TEST(RosterOptimizerTest, RunsASmallSchoolEndToEnd) {
  // With 7 lessons in each of three subjects and 2 lab lessons, a group of the second school asks
  // for 23 of the week's 25 class slots, and the run must leave repairs. With 3 lessons it asks
  // for 11 and must come back complete.
  for (const auto& [input, complete] :
       {std::pair{small_school(3), true}, std::pair{small_school(4, 7), false}}) {
    SCOPED_TRACE(input.class_groups.size());
    Events events;
    const CpSatOptimizer optimizer;
    const auto start = std::chrono::steady_clock::now();
    auto roster = optimizer.run(
        input, 8.0, CancelToken::create(), nullptr,
        [&](const SolutionProgressEvent& e) {
          std::lock_guard lock(events.mutex);
          events.progress.push_back(e);
          events.order.push_back('p');
          events.seconds.push_back(e.elapsed_secs);
        },
        [&](const OptimizerActivityEvent& e) {
          std::lock_guard lock(events.mutex);
          events.activity.push_back(e);
          events.order.push_back('a');
          // The cast to the std::variant base lets visit see the alternatives, and the generic
          // lambda needs an elapsed_secs in each of them.
          std::visit([&](const auto& event) { events.seconds.push_back(event.elapsed_secs); },
                     static_cast<const OptimizerActivityEvent::variant&>(e));
        });
    // Measured from before the call to after its return, so no event time may exceed it.
    const double run_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(roster.has_value()) << roster.error().message();
    EXPECT_TRUE(roster_rule_breaks(input, *roster).empty());
    EXPECT_EQ(roster->repairs.empty(), complete);
    // For the complete school this compares the status with itself, so only the short school is
    // held to Incomplete; the next check rules out Unknown for both.
    EXPECT_EQ(roster->metadata.status,
              complete ? roster->metadata.status : roster::RosterStatus::Incomplete);
    EXPECT_NE(roster->metadata.status, roster::RosterStatus::Unknown);
    EXPECT_FALSE(roster->version.has_value());

    // One clock for the whole run: the seconds since it began, never decreasing.
    ASSERT_FALSE(events.seconds.empty());
    EXPECT_GE(events.seconds.front(), 0.0);
    EXPECT_TRUE(std::ranges::is_sorted(events.seconds));
    EXPECT_LE(events.seconds.back(), run_seconds);
    ASSERT_FALSE(events.progress.empty());
    for (std::size_t i = 0; i < events.progress.size(); ++i) {
      EXPECT_EQ(events.progress[i].solution_index, i + 1);
      if (i > 0) {
        EXPECT_GE(events.progress[i].elapsed_secs, events.progress[i - 1].elapsed_secs);
      }
    }
    // Before the first roster only proofs come (of the warm-up or of the solve that holds
    // every rule).
    const auto before_first_roster = std::ranges::find(events.order, 'p') - events.order.begin();
    ASSERT_LT(before_first_roster, std::ssize(events.order));
    // Up to the first 'p' the entries of order are all 'a', so position i there is also position i
    // in activity.
    for (std::ptrdiff_t i = 0; i < before_first_roster; ++i) {
      EXPECT_TRUE(std::holds_alternative<ProofFound>(events.activity[i])) << i;
    }
    // Last: the kept roster's snapshot, then its repairs or rosterFound.
    ASSERT_GE(events.activity.size(), 2u);
    const OptimizerActivityEvent& last = events.activity.back();
    if (complete) {
      EXPECT_TRUE(std::holds_alternative<RosterFound>(last));
      EXPECT_TRUE(
          std::holds_alternative<ElasticSnapshot>(events.activity[events.activity.size() - 2]));
      const auto& snapshot = std::get<ElasticSnapshot>(events.activity[events.activity.size() - 2]);
      EXPECT_EQ(snapshot.sessions_placed, snapshot.sessions_total);
      // The snapshot's total covers lessons and elective sessions, not on-call or complementary
      // ones.
      EXPECT_EQ(roster->assignments.size() + roster->elective_sessions.size(),
                snapshot.sessions_total);
    } else {
      EXPECT_TRUE(std::holds_alternative<RepairSuggested>(last));
      // The snapshot comes just before the repair events, of which at most 60 are expected. With 3
      // repairs it is the fourth event from the end, with 80 the 61st.
      const std::size_t repairs = std::min<std::size_t>(roster->repairs.size(), 60);
      const auto& snapshot =
          std::get<ElasticSnapshot>(events.activity[events.activity.size() - 1 - repairs]);
      EXPECT_LT(snapshot.sessions_placed, snapshot.sessions_total);
    }
  }
}

TEST(RosterOptimizerTest, SetupErrorsComeBackUnchanged) {
  OptimizerInput input = small_school(2);
  // Group 400 loses its teacher for subject 200, and the error must carry that pair of ids.
  input.class_groups[0].weekly_subject_requirements[0].teacher_id.reset();
  auto roster = CpSatOptimizer().run(input, 5.0, CancelToken::create(), nullptr, nullptr, nullptr);
  ASSERT_FALSE(roster.has_value());
  ASSERT_NE(roster.error().setup_error(), nullptr);
  EXPECT_EQ(*roster.error().setup_error(),
            OptimizerSetupError(RequirementWithoutTeacher{id(400), id(200)}));
}

// Counts above what the week can hold (the domain accepts them) are missing whatever the
// roster: the run reports them as repairs, never as a model the solver refuses.
TEST(RosterOptimizerTest, CountsBeyondTheWeekGiveRepairs) {
  // change alters a fresh school, missing reads the count from the one repair kind the case
  // expects and gives nullopt for others, and at_least is the huge count less the most the week
  // could cover.
  struct HugeCase {
    std::string name;
    std::function<void(OptimizerInput&)> change;
    std::function<std::optional<std::uint32_t>(const roster::RosterRepair&)> missing;
    std::uint32_t at_least;
  };
  const std::vector<HugeCase> cases = {
      {"activity hours",
       [](OptimizerInput& input) { input.complementary_activities[0].weekly_hours = 2'000'000; },
       [](const roster::RosterRepair& repair) -> std::optional<std::uint32_t> {
         const auto* complete = std::get_if<roster::CompleteActivity>(&repair);
         return complete ? std::optional(complete->missing) : std::nullopt;
       },
       2'000'000 - 25},
      {"on-call teachers",
       [](OptimizerInput& input) { input.time_slots[2].on_call_teachers_required = 2'000'000; },
       [](const roster::RosterRepair& repair) -> std::optional<std::uint32_t> {
         // Three teachers of this school take on-call turns, so of 2,000,000 asked in one slot at
         // least 1,999,997 are missing.
         const auto* cover = std::get_if<roster::AddOnCallCover>(&repair);
         return cover ? std::optional(cover->missing) : std::nullopt;
       },
       2'000'000 - 3},
      {"weekly lessons",
       [](OptimizerInput& input) {
         // This still fits a signed 32-bit count, but twice as much does not. At most 25 lessons
         // find a class slot, which leaves at least 1,999,999,975 missing.
         input.class_groups[0].weekly_subject_requirements[0].weekly_slots_required = 2'000'000'000;
       },
       [](const roster::RosterRepair& repair) -> std::optional<std::uint32_t> {
         const auto* drop = std::get_if<roster::DropSessions>(&repair);
         return drop ? std::optional(drop->count) : std::nullopt;
       },
       2'000'000'000 - 25},
  };
  for (const HugeCase& huge : cases) {
    SCOPED_TRACE(huge.name);
    OptimizerInput input = small_school(2);
    huge.change(input);
    auto roster =
        CpSatOptimizer().run(input, 3.0, CancelToken::create(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(roster.has_value()) << roster.error().message();
    EXPECT_EQ(roster->metadata.status, roster::RosterStatus::Incomplete);
    std::optional<std::uint32_t> missing;
    for (const roster::RosterRepair& repair : roster->repairs) {
      // The first repair of the expected kind decides, so it has to hold the shortfall by itself.
      if (!missing) missing = huge.missing(repair);
    }
    ASSERT_TRUE(missing.has_value());
    EXPECT_GE(*missing, huge.at_least);
  }
}

// A teacher with more lessons than slots that are not Blocked, or a class group with more
// lessons than usable slots: the run says at once that a rule must bend, and its roster bends
// that one alone, as little as the counts allow, not lessons all over the school.
TEST(RosterOptimizerTest, AnOverloadIsRepairedWhereItIs) {
  // Of repair, only the alternative is compared with the result; its field values are not.
  struct OverloadCase {
    std::string name;
    std::function<void(OptimizerInput&)> change;
    Proof proof;
    roster::RosterRepair repair;
  };
  const std::vector<OverloadCase> cases = {
      {"teacher 104: 9 lessons, 8 slots not Blocked",
       [](OptimizerInput& input) {
         // Keeps the first 2, 2, 2, 1 and 1 class slots of the days, 8 in all. Teacher 104 gives 3
         // lessons to group 402 and 2 lab lessons to each of three groups, 9 in all, so one
         // Blocked slot must open.
         block_teacher(input, 104, {2, 2, 2, 1, 1});
       },
       Proof::RuleMustBend, roster::UnblockTeacherSlot{"?", 0, "", id(104)}},
      {"class group 402: 11 lessons, 10 usable slots",
       [](OptimizerInput& input) {
         // Three subjects with 3 lessons and 2 lab lessons make 11, against 3 + 2 + 2 + 2 + 1 = 10
         // slots kept, so one lesson has to go.
         block_class_group(input, 402, {3, 2, 2, 2, 1});
       },
       Proof::SessionMustDrop, roster::DropSessions{"?", 1, id(402), std::nullopt, std::nullopt}},
  };
  for (const OverloadCase& overload : cases) {
    SCOPED_TRACE(overload.name);
    OptimizerInput input = small_school(3);
    overload.change(input);
    std::mutex mutex;  // guards the events
    std::vector<OptimizerActivityEvent> activity;
    bool progress_seen = false;
    std::optional<Proof> proof_before_roster;
    auto roster = CpSatOptimizer().run(
        input, 4.0, CancelToken::create(), nullptr,
        [&](const SolutionProgressEvent&) {
          std::lock_guard lock(mutex);
          progress_seen = true;
        },
        [&](const OptimizerActivityEvent& event) {
          std::lock_guard lock(mutex);
          const auto* proof = std::get_if<ProofFound>(&event);
          // Keeps the first proof that arrives before any roster. If none does, this stays empty
          // and the comparison after the run fails.
          if (proof && !progress_seen && !proof_before_roster) proof_before_roster = proof->proof;
          activity.push_back(event);
        });
    ASSERT_TRUE(roster.has_value()) << roster.error().message();
    EXPECT_EQ(proof_before_roster, overload.proof);
    EXPECT_EQ(roster->metadata.status, roster::RosterStatus::Incomplete);
    ASSERT_EQ(roster->repairs.size(), 1u);
    const roster::RosterRepair& repair = roster->repairs[0];
    ASSERT_EQ(repair.index(), overload.repair.index());
    if (const auto* unblock = std::get_if<roster::UnblockTeacherSlot>(&repair)) {
      EXPECT_EQ(unblock->teacher_id, id(104));
    } else {
      const auto& drop = std::get<roster::DropSessions>(repair);
      EXPECT_EQ(drop.count, 1u);
      EXPECT_EQ(drop.class_group_id, id(402));
    }
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
