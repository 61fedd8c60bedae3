/*
 * Builds the parameters of one solve from environment variables and an optional time limit. Bad
 * worker or seed text raises no error: it parses to nothing, and the worker default or the
 * solver's own seed applies. The worker text is turned into a count by a function that reads no
 * environment itself, so it can be called with plain values.
 */
#include "optimizer/src/solve/solver_parameters.hpp"

#include <algorithm>
#include <charconv>

#include "cp_sat/src/platform/available_threads.hpp"
#include "optimizer/src/platform/environment_variable.hpp"

namespace tessaryn::optimizer {

std::optional<std::int32_t> parse_i32(std::string_view text) {
  std::string_view digits = text;
  // Skips one sign for the digit check only: "+-5" leaves "-5", which fails on the '-', and a lone
  // "-" leaves nothing.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // from_chars takes a leading '-' but no '+'.
  if (text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone do not prove the number fits: 2147483648 gets this far and from_chars reports it
  // as out of range.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::int32_t worker_count(std::optional<std::string_view> text, std::int32_t available_threads) {
  const std::int32_t available = available_threads > 0 ? available_threads : 1;
  const std::optional<std::int32_t> parsed = text ? parse_i32(*text) : std::nullopt;
  if (!parsed || *parsed <= 0) return std::min(available, kDefaultWorkersAtMost);
  // Computed in 64 bits because four times a large thread count can overflow 32. The cast back
  // fits, since the cap is used only when it is below the parsed value: with 8 threads, 100
  // becomes 32.
  const std::int64_t cap = std::int64_t{4} * available;
  return *parsed > cap ? static_cast<std::int32_t>(cap) : *parsed;
}

cp_sat::SatParameters solver_parameters(std::optional<double> time_limit_seconds) {
  const std::optional<std::string> workers = platform::environment_variable(kWorkersVariable);
  cp_sat::SatParameters parameters;
  if (time_limit_seconds) parameters.set_max_time_in_seconds(*time_limit_seconds);
  parameters.set_log_search_progress(
      platform::environment_variable(kSearchLogVariable).has_value());
  if (platform::environment_variable(kCoreOptimisationVariable))
    parameters.set_optimize_with_core(true);
  parameters.set_linearization_level(2);
  if (const std::optional<std::string> seed = platform::environment_variable(kSeedVariable)) {
    if (const std::optional<std::int32_t> value = parse_i32(*seed))
      parameters.set_random_seed(*value);
  }
  parameters.set_num_workers(
      worker_count(workers ? std::optional<std::string_view>(*workers) : std::nullopt,
                   cp_sat::platform::available_threads()));
  return parameters;
}

}  // namespace tessaryn::optimizer
