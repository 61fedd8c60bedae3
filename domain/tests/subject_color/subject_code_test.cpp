/*
 * Checks how a subject code is derived from a name and how a typed code is parsed. The derivation
 * tests walk the order of choice: a free preferred code, then letters of the name, then a varied
 * last letter, then codes counted up from AAAA. Each test builds its own sets, so no state passes
 * between them.
 */
#include "domain/src/subject_color/subject_code.hpp"

#include <gtest/gtest.h>

namespace tessaryn::domain {
namespace {

std::set<SubjectCode> codes(std::initializer_list<const char*> list) {
  return {list.begin(), list.end()};
}

TEST(SubjectCodeTest, DerivesFromTheLettersOfTheName) {
  struct Case {
    std::string_view name;
    std::set<SubjectCode> in_use;
    std::string_view code;
  };
  for (const Case& c : {
           // Letters are upper-cased before four are taken, so "straße" gives STRA and "ßa" gives
           // SSA. A taken four-letter code has its last letter replaced (MATE to MATA), while a
           // shorter one gains a letter (AB to ABA).
           Case{"Matemáticas", {}, "MATE"},
           Case{"Matemáticas", codes({"MATE"}), "MATA"},
           Case{"Matemáticas", codes({"MATE", "MATA", "MATB", "MATC", "MATD"}), "MATF"},
           Case{"Inglés", {}, "INGL"},
           Case{"Educació Física", {}, "EDUC"},
           Case{"1º ESO", {}, "ºESO"},
           Case{"3D", {}, "D"},
           Case{"2024", {}, "SUBJ"},
           Case{"2024", codes({"SUBJ"}), "SUBA"},
           Case{"B1l2o3g4s", {}, "BLOG"},
           Case{"ab", codes({"AB"}), "ABA"},
           Case{"straße", {}, "STRA"},
           Case{"ßa", {}, "SSA"},
           Case{"x", {}, "X"},
       }) {
    EXPECT_EQ(derive_subject_code(c.name, std::nullopt, c.in_use), c.code) << c.name;
  }
}

TEST(SubjectCodeTest, FallsBackToEveryFourLetterCode) {
  std::set<SubjectCode> in_use = {"MATE"};
  // MATE comes up again here without effect, leaving 26 codes that exhaust the last-letter
  // choices.
  for (char c = 'A'; c <= 'Z'; ++c) in_use.insert(std::string("MAT") + c);
  EXPECT_EQ(derive_subject_code("Matemáticas", std::nullopt, in_use), "AAAA");
  in_use.insert("AAAA");
  in_use.insert("AAAB");
  EXPECT_EQ(derive_subject_code("Matemáticas", std::nullopt, in_use), "AAAC");
}

TEST(SubjectCodeTest, PrefersAFreePreferredCode) {
  // A free preferred code comes back unchanged, even one that breaks the letters-only rule of
  // parse_code.
  EXPECT_EQ(derive_subject_code("Matemáticas", "zz9", {}), "zz9");
  EXPECT_EQ(derive_subject_code("Matemáticas", "HIST", codes({"MATE"})), "HIST");
  EXPECT_EQ(derive_subject_code("Matemáticas", "HIST", codes({"HIST"})), "MATE");
}

TEST(SubjectCodeTest, ParsesTypedCodes) {
  EXPECT_EQ(parse_code("  mat \t").value(), "MAT");
  EXPECT_EQ(parse_code("ñu").value(), "ÑU");
  EXPECT_EQ(parse_code("ß").value(), "SS");
  // Length is counted after upper-casing: two ß make four letters, while three make six and are
  // rejected below.
  EXPECT_EQ(parse_code("ßß").value(), "SSSS");
  for (const std::string_view bad : {"", "   ", "ABCDE", "M4T", "M-T", "ßßß", "A B"}) {
    const auto parsed = parse_code(bad);
    ASSERT_FALSE(parsed.has_value()) << bad;
    EXPECT_EQ(parsed.error().kind(), DomainError::Kind::InvalidSubjectCode);
  }
}

}  // namespace
}  // namespace tessaryn::domain
