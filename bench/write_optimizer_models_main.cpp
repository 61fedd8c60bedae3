// Writes the main model that the optimizer builds for generated schools as model files: for
// each size N, DIR/school-N.model (a serialised CpModelProto, penalty objective as the run's
// main solve gets it) and DIR/school-N.shortfalls (the lesson shortfall variables, one a line).
// With --preferences, the model of the run's last solve instead: penalties plus preferences,
// the penalties at most the given bound (the first solve's optimum; 0 for these schools).
// --school FILE writes the model of a school record file instead (DIR/NAME.model, NAME the
// file's stem); --strict writes the model that holds every rule (only a roster that keeps them
// all), or, where some teacher or class group has more lessons than slots, every rule but those
// they must bend, as the run's first search has it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/generated_school.hpp"
#include "bench/model_file.hpp"
#include "bench/school_file.hpp"
#include "optimizer/src/input/build_optimizer_input.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/model/strict_rules.hpp"

namespace {

using namespace tessaryn;

struct ModelOptions {
  std::optional<std::int64_t> preferences;
  bool strict = false;
};

int write_school_model(const domain::School& school, const ModelOptions& options,
                       const std::string& stem) {
  const optimizer::OptimizerInput input = optimizer::build_optimizer_input(school);
  const std::optional<std::int64_t>& preferences = options.preferences;
  auto model = optimizer::build_model(input, preferences.has_value(), {});
  if (!model) {
    std::fprintf(stderr, "%s: the model cannot be built\n", stem.c_str());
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
  if (options.strict &&
      !optimizer::hold_every_rule(*model, input, optimizer::overloads(*model, input))) {
    std::fprintf(stderr, "%s: some counts exceed the week, so no roster keeps every rule\n",
                 stem.c_str());
    return 1;
  }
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
    std::fprintf(stderr,
                 "usage: %s DIR [CLASS_GROUPS | --school FILE]... [--plain] [--preferences "
                 "PENALTY] [--strict]\n",
                 argv[0]);
    return 2;
  }
  bool families = true;
  ModelOptions options;
  std::vector<int> sizes;
  std::vector<std::string> files;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--school" && i + 1 < argc) {
      files.emplace_back(argv[++i]);
      continue;
    }
    if (std::string(argv[i]) == "--strict") {
      options.strict = true;
      continue;
    }
    if (std::string(argv[i]) == "--plain") {
      families = false;
      continue;
    }
    if (std::string(argv[i]) == "--preferences" && i + 1 < argc) {
      options.preferences = std::atoll(argv[++i]);
      continue;
    }
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1000) {
      std::fprintf(stderr, "class groups must be 1 to 1000, not %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(size);
  }
  const std::string directory = argv[1];
  for (int size : sizes) {
    const domain::School school = bench::generated_school(size, 1, {families, families, families});
    const std::string stem = directory + "/school-" + std::to_string(size);
    if (int failed = write_school_model(school, options, stem)) return failed;
  }
  for (const std::string& file : files) {
    const std::optional<domain::School> school = bench::read_school_file(file.c_str());
    if (!school) return 1;
    const std::string stem = directory + "/" + std::filesystem::path(file).stem().string();
    if (int failed = write_school_model(*school, options, stem)) return failed;
  }
  return 0;
}
