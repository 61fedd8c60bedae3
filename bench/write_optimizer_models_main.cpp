// Writes the main model that the optimizer builds for generated schools as model files: for
// each size N, DIR/school-N.model (a serialised CpModelProto, penalty objective as the run's
// main solve gets it) and DIR/school-N.shortfalls (the lesson shortfall variables, one a line).
// With --preferences, the model of the run's last solve instead: penalties plus preferences,
// the penalties at most the given bound (the first solve's optimum; 0 for these schools).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/generated_school.hpp"
#include "bench/model_file.hpp"
#include "optimizer/src/input/build_optimizer_input.hpp"
#include "optimizer/src/model/build_model.hpp"

namespace {

using namespace tessaryn;

int write_school_model(int class_groups, bool families, std::optional<std::int64_t> preferences,
                       const std::string& directory) {
  const domain::School school =
      bench::generated_school(class_groups, 1, {families, families, families});
  const optimizer::OptimizerInput input = optimizer::build_optimizer_input(school);
  auto model = optimizer::build_model(input, preferences.has_value(), {});
  if (!model) {
    std::fprintf(stderr, "school of %d class groups: the model cannot be built\n", class_groups);
    return 1;
  }
  if (preferences) {
    cp_sat::LinearExpr no_worse = model->penalty_objective;
    model->builder.add_linear_constraint(std::move(no_worse), cp_sat::ModelBuilder::kNoLowerBound,
                                         *preferences);
    cp_sat::LinearExpr objective = model->penalty_objective;
    objective.add_expr(model->preference_objective);
    model->builder.minimize(std::move(objective));
  } else {
    model->builder.minimize(model->penalty_objective);
  }
  const std::string stem = directory + "/school-" + std::to_string(class_groups);
  if (auto written = bench::write_model_file(model->builder.model(), stem + ".model"); !written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }
  std::ofstream shortfalls(stem + ".shortfalls", std::ios::trunc);
  for (const optimizer::Relaxation& relaxation : model->relaxations) {
    if (std::holds_alternative<optimizer::LessonShortfallRelaxation>(relaxation)) {
      shortfalls << relaxation.literal() << '\n';
    }
  }
  if (!shortfalls.flush()) {
    std::fprintf(stderr, "cannot write %s.shortfalls\n", stem.c_str());
    return 1;
  }
  std::printf("%s.model: %d variables, %d constraints\n", stem.c_str(),
              model->builder.model().variables_size(), model->builder.model().constraints_size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR CLASS_GROUPS... [--plain] [--preferences PENALTY]\n",
                 argv[0]);
    return 2;
  }
  bool families = true;
  std::optional<std::int64_t> preferences;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--plain") {
      families = false;
      continue;
    }
    if (std::string(argv[i]) == "--preferences" && i + 1 < argc) {
      preferences = std::atoll(argv[++i]);
      continue;
    }
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1000) {
      std::fprintf(stderr, "class groups must be 1 to 1000, not %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(size);
  }
  for (int size : sizes) {
    if (int failed = write_school_model(size, families, preferences, argv[1])) return failed;
  }
  return 0;
}
