#pragma once

// The rules between the rounds of an optimisation: how long a full round waits for a better
// solution, how large the large-neighbourhood rounds are, and when a full round is due again.

#include <chrono>
#include <cstdint>

namespace tessaryn::cp_sat::engine {

// How a large-neighbourhood round ended.
struct NeighbourhoodRoundEnd {
  bool finished = false;  // clasp searched the neighbourhood to its end
  bool improved = false;  // the round found a better solution
  std::chrono::steady_clock::time_point at{};  // when
};

// Between full rounds over the whole model run large-neighbourhood rounds, most variables held
// at the best solution. A full round ends once it has found nothing better for its patience,
// which grows from one full round to the next up to a second and a half; a neighbourhood round
// has a short budget. The neighbourhood grows when rounds end without gain or run out of
// neighbourhood, and shrinks when they run out of time; after many neighbourhood rounds without
// gain a full round is due, once the neighbourhood rounds have had several times what the last
// full round took (on a large model a full round's reading alone takes seconds).
class RoundPolicy {
 public:
  using Clock = std::chrono::steady_clock;

  // For a model of `variables` variables. A search that starts from a solution begins with a
  // full round: clasp improves on a whole solution faster than neighbourhoods do at first.
  explicit RoundPolicy(std::int32_t variables = 0, bool starts_from_solution = false,
                       Clock::time_point start = Clock::now());

  Clock::duration patience() const { return patience_; }
  // How many variables the next neighbourhood round leaves free.
  std::int32_t neighbourhood_size() const { return neighbourhood_size_; }
  bool full_round_due() const { return full_round_due_; }

  // When a neighbourhood round is ended: its budget after its start or its last improvement.
  Clock::time_point neighbourhood_round_end(Clock::time_point round_start,
                                            Clock::time_point last_improvement) const;
  // When a full round is ended: the patience after `counted_from` or its last improvement.
  Clock::time_point full_round_end(Clock::time_point counted_from,
                                   Clock::time_point last_improvement) const;

  void after_neighbourhood_round(NeighbourhoodRoundEnd end);
  // A full round was ended, at `now`, to start again: the next waits longer, neighbourhoods
  // come first.
  void after_full_round(Clock::time_point now = Clock::now());

 private:
  std::int32_t variables_;
  Clock::duration patience_;
  std::int32_t neighbourhood_size_;
  int rounds_without_gain_ = 0;  // neighbourhood rounds since the last gain or full round
  bool full_round_due_ = false;
  Clock::time_point full_round_due_since_;  // when the last full round became due
  // From then until it ended; 0 before the first and after a search's first round without a
  // solution.
  Clock::duration last_full_round_{};
  Clock::time_point full_round_ended_;      // the last one's end, or the search's start
};

}  // namespace tessaryn::cp_sat::engine
