#include "cp_sat/src/engine/round_policy.hpp"

#include <algorithm>

namespace tessaryn::cp_sat::engine {
namespace {

constexpr auto kFirstPatience = std::chrono::milliseconds(1000);
constexpr double kPatienceGrowth = 1.5;
// A full round holds every worker, and on pbs nearly all its gains come within a second of its
// first model: a longer patience mostly waits.
constexpr auto kLongestPatience = std::chrono::milliseconds(1500);
constexpr auto kNeighbourhoodBudget = std::chrono::milliseconds(250);
// A full round holds every worker: on pbs, brought after fewer rounds without gain, full rounds
// kept the neighbourhood rounds from their gains.
constexpr int kNeighbourhoodRoundsWithoutGain = 30;
constexpr double kFirstNeighbourhoodShare = 0.1;
constexpr std::int32_t kSmallestNeighbourhood = 10;
// After a full round the neighbourhood rounds run at least this many times as long before
// rounds without gain bring the next (draws without room bring one at once).
constexpr int kNeighbourhoodTimePerFullRoundTime = 20;

}  // namespace

RoundPolicy::RoundPolicy(std::int32_t variables, bool starts_from_solution,
                         Clock::time_point start)
    : variables_(variables),
      patience_(kFirstPatience),
      neighbourhood_size_(std::max<std::int32_t>(
          kSmallestNeighbourhood, static_cast<std::int32_t>(kFirstNeighbourhoodShare * variables))),
      full_round_due_(starts_from_solution),
      full_round_due_since_(start),
      full_round_ended_(start) {}

RoundPolicy::Clock::time_point RoundPolicy::neighbourhood_round_end(
    Clock::time_point round_start, Clock::time_point last_improvement) const {
  return std::max(round_start, last_improvement) + kNeighbourhoodBudget;
}

RoundPolicy::Clock::time_point RoundPolicy::full_round_end(
    Clock::time_point counted_from, Clock::time_point last_improvement) const {
  return std::max(counted_from, last_improvement) + patience_;
}

void RoundPolicy::after_neighbourhood_round(NeighbourhoodRoundEnd end) {
  // A neighbourhood searched to its end without gain was too small; one that ran out of time
  // was too large. It doubles and shrinks by a fifth: on pbs the larger neighbourhoods this keeps
  // gained more than the rounds that ran out of time cost.
  if (end.finished && !end.improved) {
    neighbourhood_size_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(variables_, 2 * std::int64_t{neighbourhood_size_} + 1));
  } else if (!end.finished && !end.improved) {
    neighbourhood_size_ = std::max(kSmallestNeighbourhood, neighbourhood_size_ * 4 / 5);
  }
  rounds_without_gain_ = end.improved ? 0 : rounds_without_gain_ + 1;
  if (rounds_without_gain_ >= kNeighbourhoodRoundsWithoutGain &&
      end.at - full_round_ended_ >= kNeighbourhoodTimePerFullRoundTime * last_full_round_) {
    full_round_due_ = true;
    full_round_due_since_ = end.at;
    rounds_without_gain_ = 0;
  }
}

void RoundPolicy::after_full_round(Clock::time_point now) {
  // The first round of a search without a solution looked for one: not a cost to weigh.
  last_full_round_ = full_round_due_ ? now - full_round_due_since_ : Clock::duration{};
  full_round_due_ = false;
  full_round_ended_ = now;
  patience_ = std::min<Clock::duration>(
      kLongestPatience, std::chrono::duration_cast<Clock::duration>(patience_ * kPatienceGrowth));
}

}  // namespace tessaryn::cp_sat::engine
