#pragma once

// A neighbourhood's solution laid over a later best solution: two rounds drawn from one best
// solution that improve different parts of it both count, instead of the later one being lost
// to the earlier.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessaryn::cp_sat::engine {

class LinearRows;

// The variables whose value in `found` differs from the one in `drawn_from`.
std::vector<std::int32_t> changed_variables(std::span<const std::int64_t> drawn_from,
                                            std::span<const std::int64_t> found);

// `best` with the `changed` variables at their values in `found`; none when a constraint row
// that they reach does not hold there, or when the rows are not the whole model. The other
// rows hold as they held at `best`.
std::optional<std::vector<std::int64_t>> lay_over(const LinearRows& rows,
                                                  std::span<const std::int64_t> best,
                                                  std::span<const std::int32_t> changed,
                                                  std::span<const std::int64_t> found);

}  // namespace tessaryn::cp_sat::engine
