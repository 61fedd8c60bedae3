// The rules between optimisation rounds: the neighbourhood grows after a round that searched
// it to its end without gain, shrinks after one that ran out of time without gain, stays
// within [10, variables]; thirty rounds without gain make a full round due once the
// neighbourhood rounds have had twenty times what the last full round took, and each full round
// that is ended to start again makes the next one more patient, up to 1.5 s.

#include "cp_sat/src/engine/round_policy.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace tessaryn::cp_sat::engine {
namespace {

using std::chrono::milliseconds;
using Clock = RoundPolicy::Clock;

struct SizeCase {
  std::int32_t variables;
  std::vector<NeighbourhoodRoundEnd> rounds;
  std::int32_t size_after;
};

TEST(RoundPolicyTest, NeighbourhoodSizeFollowsHowRoundsEnded) {
  constexpr NeighbourhoodRoundEnd kSearchedOut{.finished = true, .improved = false};
  constexpr NeighbourhoodRoundEnd kOutOfTime{.finished = false, .improved = false};
  constexpr NeighbourhoodRoundEnd kGainedAtEnd{.finished = true, .improved = true};
  constexpr NeighbourhoodRoundEnd kGainedInTime{.finished = false, .improved = true};
  const std::vector<SizeCase> cases = {
      {1000, {}, 100},                            // a tenth of the variables first
      {50, {}, 10},                               // at least 10
      {1000, {kSearchedOut}, 201},                // twice + 1
      {1000, {kSearchedOut, kSearchedOut}, 403},  // 2 * 201 + 1
      {1000, {kOutOfTime}, 80},                   // four fifths
      {1000, {kGainedAtEnd, kGainedInTime}, 100},
      {12, {kSearchedOut}, 12},  // never more than the variables
      {50, {kOutOfTime}, 10},    // never fewer than 10
      {1000, {kOutOfTime, kSearchedOut}, 161},
  };
  for (const SizeCase& test : cases) {
    RoundPolicy policy(test.variables);
    for (const NeighbourhoodRoundEnd& end : test.rounds) policy.after_neighbourhood_round(end);
    EXPECT_EQ(policy.neighbourhood_size(), test.size_after)
        << test.variables << " variables, " << test.rounds.size() << " rounds";
  }
}

TEST(RoundPolicyTest, ThirtyNeighbourhoodRoundsWithoutGainMakeAFullRoundDue) {
  const Clock::time_point start = Clock::now();
  constexpr NeighbourhoodRoundEnd kNoGain{.finished = false, .improved = false};
  constexpr NeighbourhoodRoundEnd kGain{.finished = false, .improved = true};
  RoundPolicy policy(1000, false, start);
  auto no_gain = [&](int rounds) {
    for (int round = 0; round < rounds; ++round) {
      NeighbourhoodRoundEnd end = kNoGain;
      end.at = start;
      policy.after_neighbourhood_round(end);
    }
  };
  no_gain(29);
  EXPECT_FALSE(policy.full_round_due());
  NeighbourhoodRoundEnd gain = kGain;
  gain.at = start;
  policy.after_neighbourhood_round(gain);  // a gain starts the count again
  no_gain(29);
  EXPECT_FALSE(policy.full_round_due());
  no_gain(1);
  EXPECT_TRUE(policy.full_round_due());
  policy.after_full_round(start);
  EXPECT_FALSE(policy.full_round_due());
  // The count started again when the full round became due.
  no_gain(29);
  EXPECT_FALSE(policy.full_round_due());
}

// A full round that took 2 s (from when it became due until it ended) is followed by 40 s of
// neighbourhood rounds at least, however many of them find nothing.
TEST(RoundPolicyTest, AFullRoundWaitsTwentyTimesWhatTheLastOneTook) {
  const Clock::time_point start = Clock::now();
  RoundPolicy policy(1000, true, start);
  ASSERT_TRUE(policy.full_round_due());
  const Clock::time_point ended = start + milliseconds(2000);
  policy.after_full_round(ended);
  auto no_gain_at = [&](Clock::time_point at, int rounds) {
    for (int round = 0; round < rounds; ++round) {
      policy.after_neighbourhood_round({.finished = true, .improved = false, .at = at});
    }
  };
  no_gain_at(ended + milliseconds(39999), 90);
  EXPECT_FALSE(policy.full_round_due());
  no_gain_at(ended + milliseconds(40000), 1);
  EXPECT_TRUE(policy.full_round_due());
  // The first round of a search without a solution looks for one: its time is not weighed.
  RoundPolicy searching(1000, false, start);
  searching.after_full_round(start + milliseconds(60000));
  for (int round = 0; round < 30; ++round) {
    searching.after_neighbourhood_round(
        {.finished = true, .improved = false, .at = start + milliseconds(60001)});
  }
  EXPECT_TRUE(searching.full_round_due());
}

TEST(RoundPolicyTest, ASearchFromASolutionBeginsWithAFullRound) {
  EXPECT_FALSE(RoundPolicy(1000).full_round_due());
  RoundPolicy policy(1000, true);
  EXPECT_TRUE(policy.full_round_due());
  policy.after_full_round();
  EXPECT_FALSE(policy.full_round_due());
}

TEST(RoundPolicyTest, RoundsEndAfterTheirBudgetFromTheLaterOfStartAndLastGain) {
  RoundPolicy policy(1000);
  const Clock::time_point start = Clock::now();
  const Clock::time_point earlier = start - milliseconds(5000);
  const Clock::time_point later = start + milliseconds(2000);
  EXPECT_EQ(policy.neighbourhood_round_end(start, earlier), start + milliseconds(250));
  EXPECT_EQ(policy.neighbourhood_round_end(start, later), later + milliseconds(250));
  EXPECT_EQ(policy.full_round_end(start, earlier), start + milliseconds(1000));
  EXPECT_EQ(policy.full_round_end(start, later), later + milliseconds(1000));
  // Each full round ended to start again makes the next wait half as long again, up to 1.5 s.
  policy.after_full_round();
  EXPECT_EQ(policy.patience(), milliseconds(1500));
  EXPECT_EQ(policy.full_round_end(start, earlier), start + milliseconds(1500));
  policy.after_full_round();
  EXPECT_EQ(policy.patience(), milliseconds(1500));
  // The neighbourhood budget does not grow.
  EXPECT_EQ(policy.neighbourhood_round_end(start, earlier), start + milliseconds(250));
}

}  // namespace
}  // namespace tessaryn::cp_sat::engine
