/*
 * Checks the tables for departments, subjects, teachers, slot avoidances, turns and complementary
 * activities one record at a time. Each case pairs an input with the text written after reading
 * it, or with "error: " and the reader's message. Reading is lenient about member order, unknown
 * members, the array form and left-out defaults, yet strict about types, while writing gives one
 * fixed form. A change to a table's order, defaults or names shows up here as a changed text.
 */
#include "persistence/src/records/school_record_tables.hpp"

#include <gtest/gtest.h>

#include "persistence/tests/support/record_cases.hpp"

namespace tessaryn::persistence {
namespace {

using testing::expect_outcomes;
using testing::ReadCase;

TEST(DepartmentRecord, AcceptsAndRejects) {
  constexpr std::string_view kMaths = R"({"id":"@1","name":"Maths"})";
  // An unknown member such as note is skipped in an object, but an extra element in an array is an
  // error, because positions carry no names. Both members are required, so one element is too few
  // and three are too many.
  const ReadCase cases[] = {
      {R"({"name":"Maths","note":1,"id":"@1"})", kMaths},
      {R"(["@1","Maths"])", kMaths},
      {R"({"id":"@1"})", "error: missing field `name`"},
      {R"({"id":"@1","name":null})", "error: invalid type: null, expected a string"},
      {R"(["@1"])", "error: invalid length 1, expected struct DepartmentMemento with 2 elements"},
      {R"(["@1","Maths",null])", "error: invalid length 3, expected 2 elements in sequence"},
      {R"("Maths")", "error: invalid type: string \"Maths\", expected struct DepartmentMemento"},
  };
  expect_outcomes(department_record(), cases);
}

TEST(SubjectRecord, WritesColorBeforeCodeAndTakesNoneForAbsentOrNull) {
  constexpr std::string_view kBare =
      R"({"id":"@1","name":"Art","color":null,"code":null,"departmentId":null})";
  // Colour stands before code, and the array case relies on it: its third element is the colour
  // and its fourth the code.
  constexpr std::string_view kFull =
      R"({"id":"@1","name":"Art","color":"#a1b2c3","code":"ART","departmentId":"@2"})";
  // The three optional members may be absent, null or cut off the end of the array, and all of
  // these are written as null. The malformed department id is reported at position 1, counting
  // from one, as its first letter is already no hex digit.
  const ReadCase cases[] = {
      {R"({"id":"@1","name":"Art"})", kBare},
      {R"({"code":null,"name":"Art","id":"@1","color":null})", kBare},
      {R"(["@1","Art"])", kBare},
      {R"({"departmentId":"@2","code":"ART","color":"#a1b2c3","name":"Art","id":"@1"})", kFull},
      {R"(["@1","Art","#a1b2c3","ART","@2"])", kFull},
      // Colours and codes are texts here; the domain model judges them.
      {R"({"id":"@1","name":"Art","color":"red","code":""})",
       R"({"id":"@1","name":"Art","color":"red","code":"","departmentId":null})"},
      {R"({"id":"@1","name":"Art","color":5})",
       "error: invalid type: integer `5`, expected a string"},
      {R"(["@1"])", "error: invalid length 1, expected struct SubjectMemento with 5 elements"},
      {R"(["@1","Art",null,null,null,null])",
       "error: invalid length 6, expected 5 elements in sequence"},
      {R"({"id":"@1","name":"Art","departmentId":"maths"})",
       "error: UUID parsing failed: invalid character: found `m` at 1"},
  };
  expect_outcomes(subject_record(), cases);
}

TEST(TeacherRecord, AcceptsAndRejects) {
  constexpr std::string_view kBare =
      R"({"id":"@1","idCard":"","fullName":"Ana","departmentId":null,"weeklyOnCall":0,"onCallByTurn":{}})";
  // A repeated id inside the turn counts is no error: the later 3 replaces 1 for "@2". The map
  // itself may be absent but not null. Counts can be negative and go up to 2147483647; one more is
  // reported as an invalid value, whereas 2.5 is an invalid type. The first three members are
  // required, so a two-element array is too short even though the message names the full length of
  // six.
  const ReadCase cases[] = {
      {R"({"id":"@1","idCard":"","fullName":"Ana"})", kBare},
      {R"(["@1","","Ana"])", kBare},
      // Entries in ascending id order, a repeated id keeping its later count.
      {R"({"id":"@1","idCard":"X1","fullName":"Ana","weeklyOnCall":-1,)"
       R"("onCallByTurn":{"@3":2,"@2":1,"@2":3}})",
       R"({"id":"@1","idCard":"X1","fullName":"Ana","departmentId":null,"weeklyOnCall":-1,)"
       R"("onCallByTurn":{"@2":3,"@3":2}})"},
      {R"(["@1","X1","Ana","@4",2147483647,{}])",
       R"({"id":"@1","idCard":"X1","fullName":"Ana","departmentId":"@4","weeklyOnCall":2147483647,)"
       R"("onCallByTurn":{}})"},
      {R"({"id":"@1","fullName":"Ana"})", "error: missing field `idCard`"},
      {R"({"id":"@1","idCard":"X","fullName":"Ana","weeklyOnCall":2147483648})",
       "error: invalid value: integer `2147483648`, expected i32"},
      {R"({"id":"@1","idCard":"X","fullName":"Ana","onCallByTurn":null})",
       "error: invalid type: null, expected a map"},
      {R"({"id":"@1","idCard":"X","fullName":"Ana","onCallByTurn":{"@2":2.5}})",
       "error: invalid type: floating point `2.5`, expected i32"},
      {R"({"id":"@1","idCard":"X","fullName":"Ana","onCallByTurn":{"morning":1}})",
       "error: UUID parsing failed: invalid character: found `m` at 1"},
      {R"(["@1","X"])", "error: invalid length 2, expected struct TeacherMemento with 6 elements"},
  };
  expect_outcomes(teacher_record(), cases);
}

TEST(TeacherSlotAvoidanceRecord, NeedsAllThreeMembers) {
  constexpr std::string_view kStrong = R"({"teacherId":"@1","timeSlotId":"@2","level":"Strong"})";
  // The level may come as a plain name or as a map from the name to null, and both are written as
  // the plain name. Names are matched by case, so "soft" is unknown although "Soft" exists. None
  // of the three members has a default, so leaving one out is an error.
  const ReadCase cases[] = {
      {R"({"level":{"Strong":null},"timeSlotId":"@2","teacherId":"@1"})", kStrong},
      {R"(["@1","@2","Strong"])", kStrong},
      {R"(["@1","@2"])",
       "error: invalid length 2, expected struct TeacherSlotAvoidanceMemento with 3 elements"},
      {R"({"teacherId":"@1","timeSlotId":"@2"})", "error: missing field `level`"},
      {R"({"teacherId":"@1","level":"Soft"})", "error: missing field `timeSlotId`"},
      {R"({"teacherId":"@1","timeSlotId":"@2","level":"soft"})",
       "error: unknown variant `soft`, expected one of `Soft`, `Strong`, `Blocked`"},
      {R"({"teacherId":"@1","timeSlotId":"@2","level":null})",
       "error: invalid type: null, expected string or map"},
  };
  expect_outcomes(teacher_slot_avoidance_record(), cases);
}

TEST(TurnRecord, AcceptsAndRejects) {
  // A missing position becomes 0, but a null one is refused: the default stands in for absence and
  // not for null. Negative positions are kept as they are.
  const ReadCase cases[] = {
      {R"({"id":"@1","name":"Morning"})", R"({"id":"@1","name":"Morning","position":0})"},
      {R"(["@1","Morning"])", R"({"id":"@1","name":"Morning","position":0})"},
      {R"(["@1","Morning",-3])", R"({"id":"@1","name":"Morning","position":-3})"},
      {R"({"id":"@1"})", "error: missing field `name`"},
      {R"({"id":"@1","name":"M","position":null})", "error: invalid type: null, expected i32"},
      {R"({"id":"@1","name":"M","position":1.5})",
       "error: invalid type: floating point `1.5`, expected i32"},
      {R"(["@1","M",0,0])", "error: invalid length 4, expected 3 elements in sequence"},
  };
  expect_outcomes(turn_record(), cases);
}

TEST(ComplementaryActivityRecord, WritesCodeBeforeColorAndEveryDefault) {
  // The code comes before the colour here, the reverse of a subject. An array written in subject
  // order would still read, as both are texts, but with the two values swapped.
  constexpr std::string_view kBare =
      R"({"id":"@1","name":"Tutoring","code":null,"color":null,"weeklyHours":0,)"
      R"("allTeachers":false,"teacherIds":[],"together":false,"countsAsTeachingLoad":false})";
  // Code and colour take null, while the hours, the flags and the teacher list accept absence but
  // not null. Booleans are not converted from 1 or "true". The same teacher listed twice is kept
  // twice, as the reader does not remove duplicates, whereas a repeated member name is refused
  // even with the same value. Id and name are enough for the array form, and a tenth element is
  // one too many.
  const ReadCase cases[] = {
      {R"({"name":"Tutoring","id":"@1"})", kBare},
      {R"(["@1","Tutoring"])", kBare},
      {R"({"id":"@1","name":"Tutoring","weeklyHours":-2,"teacherIds":["@2","@2"],"together":true,)"
       R"("color":"#00ff00","code":"TUT","countsAsTeachingLoad":true})",
       R"({"id":"@1","name":"Tutoring","code":"TUT","color":"#00ff00","weeklyHours":-2,)"
       R"("allTeachers":false,"teacherIds":["@2","@2"],"together":true,"countsAsTeachingLoad":true})"},
      {R"(["@1","T",null,null,1,true,[],false,false])",
       R"({"id":"@1","name":"T","code":null,"color":null,"weeklyHours":1,)"
       R"("allTeachers":true,"teacherIds":[],"together":false,"countsAsTeachingLoad":false})"},
      {R"({"id":"@1","name":"T","teacherIds":null})",
       "error: invalid type: null, expected a sequence"},
      {R"({"id":"@1","name":"T","allTeachers":1})",
       "error: invalid type: integer `1`, expected a boolean"},
      {R"({"id":"@1","name":"T","together":"true"})",
       "error: invalid type: string \"true\", expected a boolean"},
      {R"({"id":"@1","name":"T","countsAsTeachingLoad":null})",
       "error: invalid type: null, expected a boolean"},
      {R"({"id":"@1","name":"T","weeklyHours":2147483648})",
       "error: invalid value: integer `2147483648`, expected i32"},
      {R"({"id":"@1","name":"T","weeklyHours":1,"weeklyHours":1})",
       "error: duplicate field `weeklyHours`"},
      {R"(["@1"])",
       "error: invalid length 1, expected struct ComplementaryActivityMemento with 9 elements"},
      {R"(["@1","T",null,null,0,false,[],false,false,0])",
       "error: invalid length 10, expected 9 elements in sequence"},
  };
  expect_outcomes(complementary_activity_record(), cases);
}

}  // namespace
}  // namespace tessaryn::persistence
