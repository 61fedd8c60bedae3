/*
 * Checks how clasp's text output is parsed, how its executable is located and how solver
 * parameters become search settings. The parser tests feed text to a ClaspOutputParser, which
 * reports models and bounds to a Recorder as it goes, while the result, the interruption and any
 * format error are read from the parser afterwards. The locating tests touch the real file system
 * and need clasp installed. The settings tests are plain tables of inputs and expected values.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/solver_program.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Copies what each callback receives, because the test compares it after feed has returned and the
// spans and views need not outlive the callback.
struct Recorder final : ClaspOutputListener {
  void on_model(std::span<const std::int32_t> atoms) override {
    models.emplace_back(atoms.begin(), atoms.end());
  }
  void on_lower_bound(std::int64_t cost) override { bounds.push_back(cost); }
  void on_other_line(std::string_view line) override { others.emplace_back(line); }
  std::vector<std::vector<std::int32_t>> models;
  std::vector<std::int64_t> bounds;
  std::vector<std::string> others;
};

// An interrupted parallel optimization as clasp 3.3.5 prints it.
constexpr std::string_view kInterruptedRun =
    "clasp version 3.3.5\n"
    "Reading from stdin\n"
    "Solving...\n"
    "Progression : [19;inf]\n"
    "Answer: 1\n"
    "3 7 12\n"
    "Optimization: 9460\n"
    "Progression : [  37;9460] (Error: 254.676)\n"
    "Answer: 2\n"
    "\n"
    "Optimization: 1158\n"
    "SATISFIABLE\n"
    "\n"
    "INTERRUPTED  : 1\n"
    "Models       : 2+\n"
    "  Optimum    : unknown\n"
    "Optimization : 1158\n"
    "Bounds       : [1066;1158]\n";

TEST(ClaspOutputParserTest, ReadsModelsBoundsAndResultWhateverTheChunking) {
  // One byte at a time splits every line and number, 7 bytes cuts at arbitrary places, and the
  // last size hands over the whole text at once.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, kInterruptedRun.size()}) {
    ClaspOutputParser parser;
    Recorder recorder;
    for (std::size_t at = 0; at < kInterruptedRun.size(); at += chunk) {
      parser.feed(kInterruptedRun.substr(at, chunk), recorder);
    }
    parser.finish(recorder);
    // The blank line after \"Answer: 2\" is a model without true atoms, so it must arrive as an
    // empty list and not be skipped.
    EXPECT_EQ(recorder.models, (std::vector<std::vector<std::int32_t>>{{3, 7, 12}, {}}));
    // 19 and 37 come from the Progression lines, the first with an infinite upper side and the
    // second padded with spaces; 1066 comes from the Bounds line of the summary.
    EXPECT_EQ(recorder.bounds, (std::vector<std::int64_t>{19, 37, 1066}));
    EXPECT_EQ(parser.result(), ClaspResult::kSatisfiable);
    EXPECT_TRUE(parser.interrupted());
    EXPECT_FALSE(parser.format_error());
  }
}

TEST(ClaspOutputParserTest, TheSummaryIsReadAtItsTimeLine) {
  ClaspOutputParser parser;
  Recorder recorder;
  // A time line before any result is not the summary's.
  parser.feed("Time         : 0.5s\n", recorder);
  EXPECT_FALSE(parser.summary_read());
  // This text holds the result line and the summary as far as Bounds, which is not yet the end of
  // the summary; nor is the Calls line after it.
  parser.feed(kInterruptedRun, recorder);
  EXPECT_FALSE(parser.summary_read());
  parser.feed("Calls        : 1\n", recorder);
  EXPECT_FALSE(parser.summary_read());
  parser.feed("Time         : 10.035s (Solving: 8.73s 1st Model: 0.00s Unsat: 0.00s)\n", recorder);
  EXPECT_TRUE(parser.summary_read());
}

TEST(ClaspOutputParserTest, RecognisesEveryResultLine) {
  const std::pair<const char*, ClaspResult> cases[] = {
      {"OPTIMUM FOUND\n", ClaspResult::kOptimumFound},
      {"UNSATISFIABLE\n", ClaspResult::kUnsatisfiable},
      {"UNKNOWN\n", ClaspResult::kUnknown},
      {"SATISFIABLE", ClaspResult::kSatisfiable},  // last line without its newline
  };
  for (const auto& [text, expected] : cases) {
    ClaspOutputParser parser;
    Recorder recorder;
    parser.feed(text, recorder);
    // Without finish, the last case would stay an incomplete line, as no newline ends it.
    parser.finish(recorder);
    EXPECT_EQ(parser.result(), expected) << text;
  }
}

TEST(ClaspOutputParserTest, ModelLineThatIsNotAnAtomListIsAFormatError) {
  ClaspOutputParser parser;
  Recorder recorder;
  // The line after \"Answer:\" must hold integers, so the symbolic atom x(1) is refused. No model
  // is reported, and the error quotes the line so that the cause can be seen.
  parser.feed("Answer: 1\nx(1) 2\nSATISFIABLE\n", recorder);
  EXPECT_TRUE(recorder.models.empty());
  ASSERT_TRUE(parser.format_error());
  EXPECT_NE(parser.format_error()->find("x(1) 2"), std::string::npos);
}

TEST(SolverProgramTest, FindsClaspOnPathAndExplainsWhenItIsMissing) {
  // The search passes over the first two directories and goes on to the third, so this holds where
  // clasp is installed as /usr/bin/clasp.
  auto found = locate_clasp("relative/dir:/nonexistent:/usr/bin", "");
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(*found, std::filesystem::path("/usr/bin/clasp"));

  auto missing = locate_clasp("/nonexistent:bin", "/nonexistent");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("\"clasp\" was not found"), std::string::npos);
  EXPECT_NE(missing.error().find("Debian package clasp"), std::string::npos);
}

TEST(SolverProgramTest, ClaspIsAvailableHere) {
  const auto clasp = locate_clasp();
  EXPECT_TRUE(clasp.has_value()) << clasp.error();
}

TEST(SolverProgramTest, PrefersTheCopyBesideTheExecutable) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("cp_sat_beside_" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const std::filesystem::path copy = directory / "clasp";
  std::ofstream(copy) << "#!/bin/sh\n";
  // A newly written file has no execute permission, so it is added before the script stands in for
  // a program.
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  auto found = locate_clasp("/usr/bin", directory);
  // Removed before the assertions, so that a failing one leaves no directory behind.
  std::filesystem::remove_all(directory);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, copy);
}

TEST(SearchSettingsTest, WorkerCountsBecomeClaspThreads) {
  // With 12 as the second argument, an unset, zero or negative worker count gives 8 threads, and
  // 1000 is cut to kMaxClaspThreads. The check after the loop shows the default falling to 3 when
  // the second argument is 3.
  const std::pair<std::optional<int>, int> cases[] = {
      {std::nullopt, 8}, {0, 8}, {-3, 8}, {1, 1}, {6, 6}, {1000, kMaxClaspThreads}};
  for (const auto& [workers, threads] : cases) {
    SatParameters parameters;
    if (workers) parameters.set_num_workers(*workers);
    EXPECT_EQ(search_settings(parameters, 12).threads, threads);
  }
  EXPECT_EQ(search_settings(SatParameters(), 3).threads, 3);
}

TEST(SearchSettingsTest, RandomSeedBecomesTheSearchSeed) {
  EXPECT_EQ(search_settings(SatParameters(), 4).seed, 1u);
  // An unset seed gives 1, yet an explicit 0 stays 0, so presence matters and not just the value.
  // -1 becomes 0xffffffff: the 32 bits are kept without sign extension to 64.
  const std::pair<int, std::uint64_t> cases[] = {{7, 7}, {0, 0}, {-1, 0xffffffffu}};
  for (const auto& [random_seed, seed] : cases) {
    SatParameters parameters;
    parameters.set_random_seed(random_seed);
    EXPECT_EQ(search_settings(parameters, 4).seed, seed) << random_seed;
  }
}

TEST(SearchSettingsTest, FullRoundsOfLargeProgramsRunOnFewerThreads) {
  struct Case {
    int threads;
    std::size_t atoms;
    int full_round;
  };
  // The expected count is the largest, up to the threads given, whose product with the atoms stays
  // within kFullRoundAtomThreads, but at least 1. At half the limit two threads just fit, and one
  // atom more leaves one. Zero atoms must not upset the division, and four times the limit still
  // gets a thread.
  const Case cases[] = {{2, 0, 2},
                        {2, kFullRoundAtomThreads / 2, 2},
                        {2, kFullRoundAtomThreads / 2 + 1, 1},
                        {7, kFullRoundAtomThreads / 3, 3},
                        {4, kFullRoundAtomThreads * 4, 1},
                        {1, 10, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(full_round_threads(c.threads, c.atoms), c.full_round)
        << c.threads << " threads, " << c.atoms << " atoms";
  }
}

}  // namespace
}  // namespace tessaryn::cp_sat::engine
