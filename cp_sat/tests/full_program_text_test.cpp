// A full round's clasp reads the same bytes however the program's text is held: plain, deflated
// while a first round sends it, or deflated before, and whatever pieces the child takes.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "cp_sat/src/engine/full_program_text.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Lines like a translation's, over a few megabytes: more than one inflated piece.
std::string program_like_text(std::size_t lines) {
  std::mt19937 random(7);
  std::string text = "asp 1 0 0\n";
  for (std::size_t line = 0; line < lines; ++line) {
    text += "1 0 0 0 1 " + std::to_string(random() % 9 + 1);
    for (int term = 0; term < 6; ++term) text += " " + std::to_string(random() % 250000 + 1);
    text += " 1 1\n";
  }
  return text;
}

// Everything the input hands out, taking at most `piece` bytes at a time of what is pending
// (the child reading less than offered), or until `stop_after` bytes when given.
std::string read_input(ClaspInput& input, std::size_t piece,
                       std::size_t stop_after = std::string::npos) {
  std::string read;
  for (std::string_view pending = input.pending(); !pending.empty() && read.size() < stop_after;
       pending = input.pending()) {
    const std::size_t taken = std::min({piece, pending.size(), stop_after - read.size()});
    read.append(pending.substr(0, taken));
    input.sent(taken);
  }
  return read;
}

struct Case {
  const char* name;
  std::size_t lines;
  std::size_t piece;
};

class FullProgramTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(FullProgramTextTest, EveryRoundReadsTheTextTheHintAndTheEndMark) {
  const std::string text = program_like_text(GetParam().lines);
  FullProgramText full(text);
  EXPECT_FALSE(full.packed());
  const std::vector<std::string> hints = {"7 1 3 1 1 0\n", "", "7 1 9 -1 1 0\n"};
  for (const std::string& hint : hints) {
    FullProgramText::Input input(full, hint);
    EXPECT_EQ(read_input(input, GetParam().piece), text + hint + "0\n");
    // The first round deflated it as it went; the later ones inflate it.
    EXPECT_TRUE(full.packed());
  }
}

TEST_P(FullProgramTextTest, AnInputThatEndsEarlyKeepsTheTextPlain) {
  const std::string text = program_like_text(GetParam().lines);
  FullProgramText full(text);
  {
    FullProgramText::Input interrupted(full, "");
    read_input(interrupted, GetParam().piece, text.size() / 2);
  }
  EXPECT_FALSE(full.packed());
  FullProgramText::Input input(full, "7 1 2 1 1 0\n");
  EXPECT_EQ(read_input(input, GetParam().piece), text + "7 1 2 1 1 0\n0\n");
  EXPECT_TRUE(full.packed());
}

TEST_P(FullProgramTextTest, ATextPackedBeforeItsFirstRoundReadsTheSame) {
  const std::string text = program_like_text(GetParam().lines);
  FullProgramText full(text);
  full.pack();
  EXPECT_TRUE(full.packed());
  for (int round = 0; round < 2; ++round) {
    FullProgramText::Input input(full, "");
    EXPECT_EQ(read_input(input, GetParam().piece), text + "0\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullProgramTextTest,
                         ::testing::Values(Case{"one_line_in_small_pieces", 1, 3},
                                         Case{"megabytes_whole", 60000, std::string::npos},
                                         Case{"megabytes_in_odd_pieces", 60000, 65521}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(FullProgramText, AnEmptyTextSendsTheHintAndTheEndMark) {
  FullProgramText full("");
  for (int round = 0; round < 2; ++round) {
    FullProgramText::Input input(full, "7 1 1 1 1 0\n");
    EXPECT_EQ(read_input(input, 5), "7 1 1 1 1 0\n0\n");
  }
}

}  // namespace
}  // namespace tessaryn::cp_sat::engine
