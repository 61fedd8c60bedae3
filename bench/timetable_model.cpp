/*
 * Draws a random week from a size and a seed and states it as a minimisation model. Requirements
 * come first, because each teacher's load decides how many slots stay free; the slot wishes
 * follow, and the model is built from both. One random engine feeds all draws in turn, so adding,
 * dropping or reordering a draw shifts the later ones and yields another instance for the same
 * seed. Missing lessons and blocked slots are priced in the objective, not forbidden.
 */
#include "bench/timetable_model.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "cp_sat/src/model/model_builder.hpp"

namespace tessaryn::bench {
namespace {

using cp_sat::AtMostOne;
using cp_sat::LinearExpr;
using cp_sat::Literal;
using cp_sat::ModelBuilder;

// A lesson in a blocked slot costs a tenth of a missing one, so using the slot beats dropping the
// lesson.
constexpr std::int64_t kShortfallWeight = 200000;
constexpr std::int64_t kBlockedWeight = 20000;
constexpr std::int64_t kStrongAvoidanceWeight = 2000;
constexpr std::int64_t kSoftAvoidanceWeight = 300;

enum class SlotWish { kFree, kSoft, kStrong, kBlocked };

struct Requirement {
  int class_group;
  int teacher;
  int weekly;
};

// Weekly counts of one class group's subjects, filling all but one slot of the week.
std::vector<int> subject_counts(int slots, std::mt19937& random) {
  std::vector<int> counts;
  int left = slots - 1;
  while (left > 0) {
    // Cutting the last draw makes the counts sum to slots - 1: with 25 slots, draws 5, 4, 5, 3, 5,
    // 4 become 5, 4, 5, 3, 5, 2.
    const int count = std::min(left, std::uniform_int_distribution<int>(1, 5)(random));
    counts.push_back(count);
    left -= count;
  }
  return counts;
}

// Each requirement goes to the least loaded of three random teachers.
std::vector<Requirement> assign_requirements(const TimetableSize& size, std::mt19937& random,
                                             std::vector<int>& load) {
  std::vector<Requirement> requirements;
  std::uniform_int_distribution<int> any_teacher(0, size.teachers - 1);
  for (int group = 0; group < size.class_groups; ++group) {
    for (int weekly : subject_counts(size.days * size.periods, random)) {
      // The same teacher may be drawn again, and a tie keeps the earlier draw.
      int teacher = any_teacher(random);
      for (int pick = 0; pick < 2; ++pick) {
        const int other = any_teacher(random);
        if (load[other] < load[teacher]) teacher = other;
      }
      // Added before the next subject is drawn, so later picks see it; the caller sizes the free
      // slots from the final loads.
      load[teacher] += weekly;
      requirements.push_back({group, teacher, weekly});
    }
  }
  return requirements;
}

}  // namespace

std::optional<TimetableSize> find_timetable_size(std::string_view name) {
  for (const TimetableSize& size : kTimetableSizes) {
    if (name == size.name) return size;
  }
  return std::nullopt;
}

TimetableModel make_timetable_model(const TimetableSize& size, std::uint32_t seed) {
  std::mt19937 random(seed);
  const int slots = size.days * size.periods;
  std::vector<int> load(static_cast<std::size_t>(size.teachers), 0);
  const std::vector<Requirement> requirements = assign_requirements(size, random, load);

  // Free slots per teacher so that the load is 80-90 % of them; the rest are blocked. A few
  // free slots are avoided, softly or strongly.
  std::vector<std::vector<SlotWish>> wishes(
      static_cast<std::size_t>(size.teachers),
      std::vector<SlotWish>(static_cast<std::size_t>(slots), SlotWish::kFree));
  std::uniform_real_distribution<double> share(0.8, 0.9);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int teacher = 0; teacher < size.teachers; ++teacher) {
    // A load of 20 at share 0.85 gives 24 free slots. The cap matters for a load near or above the
    // week; a load of 0 leaves the teacher with blocked slots only.
    const int free = std::min(slots, static_cast<int>(std::ceil(load[teacher] / share(random))));
    std::vector<int> order(static_cast<std::size_t>(slots));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    for (int i = 0; i < slots; ++i) {
      // Drawn for blocked slots too, so the number of draws does not depend on how many slots are
      // free.
      const double draw = unit(random);
      wishes[teacher][order[i]] = i >= free     ? SlotWish::kBlocked
                                  : draw < 0.05 ? SlotWish::kStrong
                                  : draw < 0.2  ? SlotWish::kSoft
                                                : SlotWish::kFree;
    }
  }

  TimetableModel result;
  ModelBuilder builder;
  LinearExpr penalty;
  // One list per (group, slot) pair, flattened: with 25 slots, group 2 in slot 3 is entry 53.
  std::vector<std::vector<Literal>> group_slot(static_cast<std::size_t>(size.class_groups * slots));
  std::vector<std::vector<Literal>> teacher_slot(static_cast<std::size_t>(size.teachers * slots));
  for (const Requirement& requirement : requirements) {
    LinearExpr placed;
    std::vector<Literal> by_slot;
    for (int slot = 0; slot < slots; ++slot) {
      const Literal x = builder.new_bool_var();
      by_slot.push_back(x);
      placed.add_literal(x);
      group_slot[requirement.class_group * slots + slot].push_back(x);
      teacher_slot[requirement.teacher * slots + slot].push_back(x);
      const SlotWish wish = wishes[requirement.teacher][slot];
      const std::int64_t weight = wish == SlotWish::kBlocked  ? kBlockedWeight
                                  : wish == SlotWish::kStrong ? kStrongAvoidanceWeight
                                  : wish == SlotWish::kSoft   ? kSoftAvoidanceWeight
                                                              : 0;
      if (weight != 0) penalty.add_expr(LinearExpr::from_weighted_literal(x, weight));
    }
    const Literal shortfall = builder.new_int_var(requirement.weekly);
    result.shortfalls.push_back(shortfall);
    placed.add_literal(shortfall);
    // Placed lessons plus shortfall equal the weekly count, so each lesson is either in a slot or
    // paid for.
    builder.add_linear_constraint(std::move(placed), requirement.weekly, requirement.weekly);
    penalty.add_expr(LinearExpr::from_weighted_literal(shortfall, kShortfallWeight));
    // A subject with more lessons than days cannot keep to one a day, so it is exempt: 5 lessons
    // in a 4-day week, for example.
    if (requirement.weekly <= size.days) {
      for (int day = 0; day < size.days; ++day) {
        LinearExpr that_day;
        for (int period = 0; period < size.periods; ++period) {
          that_day.add_literal(by_slot[day * size.periods + period]);
        }
        builder.add_linear_constraint(std::move(that_day), ModelBuilder::kNoLowerBound, 1);
      }
    }
    result.lessons += requirement.weekly;
  }
  for (auto* lists : {&group_slot, &teacher_slot}) {
    for (const std::vector<Literal>& literals : *lists) {
      // A list with fewer than two literals cannot clash and needs no constraint.
      if (literals.size() >= 2) builder.add_constraint(AtMostOne{literals});
    }
  }
  builder.minimize(std::move(penalty));
  result.model = builder.model();
  return result;
}

}  // namespace tessaryn::bench
