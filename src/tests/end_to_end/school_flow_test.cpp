#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "command_call.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

constexpr std::chrono::seconds kReplyTimeout{60};

TEST(ServeSchools, ARenamedTeacherIsStillRenamedAfterARestart) {
  TemporaryFolder folder;
  const auto data = folder.path() / "data";
  std::string school_id;
  std::string teacher_id;
  {
    RunningProgram program(data);
    ASSERT_GT(program.port(), 0) << program.error_output();
    Answer created =
        call(program, "create_school", R"({"name": "Instituto Norte"})", kReplyTimeout);
    ASSERT_EQ(created.status, 200);
    school_id = text_of(created.value, "id");
    Answer added =
        call(program, "add_teacher",
             R"({"schoolId": ")" + school_id + R"(", "idCard": "T0001", "fullName": "Ana Ruiz"})",
             kReplyTimeout);
    ASSERT_EQ(added.status, 200);
    const json::Value* teachers = added.value.find("teachers");
    ASSERT_NE(teachers, nullptr);
    ASSERT_EQ(teachers->elements().size(), 1u);
    teacher_id = text_of(teachers->elements()[0], "id");

    Answer blank = call(program, "rename_teacher",
                        R"({"schoolId": ")" + school_id + R"(", "teacherId": ")" + teacher_id +
                            R"(", "newName": "  "})",
                        kReplyTimeout);
    EXPECT_EQ(blank.status, 400);
    EXPECT_EQ(text_of(blank.value, "kind"), "invalidArgument");
    EXPECT_EQ(text_of(blank.value, "detail"), "name is required");

    Answer renamed = call(program, "rename_teacher",
                          R"({"schoolId": ")" + school_id + R"(", "teacherId": ")" + teacher_id +
                              R"(", "newName": "Ana Ruiz Gil"})",
                          kReplyTimeout);
    ASSERT_EQ(renamed.status, 200);
    EXPECT_EQ(program.stop(), 0) << program.error_output();
  }
  RunningProgram restarted(data);
  ASSERT_GT(restarted.port(), 0) << restarted.error_output();
  Answer school = call(restarted, "get_school", R"({"id": ")" + school_id + R"("})", kReplyTimeout);
  ASSERT_EQ(school.status, 200);
  const json::Value* teachers = school.value.find("teachers");
  ASSERT_NE(teachers, nullptr);
  ASSERT_EQ(teachers->elements().size(), 1u);
  EXPECT_EQ(text_of(teachers->elements()[0], "fullName"), "Ana Ruiz Gil");

  Answer missing = call(restarted, "get_school",
                        R"({"id": "00000000-0000-4000-8000-000000000000"})", kReplyTimeout);
  EXPECT_EQ(missing.status, 400);
  EXPECT_EQ(text_of(missing.value, "kind"), "persistence");
  EXPECT_EQ(text_of(missing.value, "detail"), "school not found");
}

TEST(ServeSchools, ASchoolWhoseRecordIsDamagedIsListedFromItsHistory) {
  TemporaryFolder folder;
  const auto data = folder.path() / "data";
  RunningProgram program(data);
  ASSERT_GT(program.port(), 0) << program.error_output();
  Answer created = call(program, "create_school", R"({"name": "Instituto Sur"})", kReplyTimeout);
  ASSERT_EQ(created.status, 200);
  const std::string school_id = text_of(created.value, "id");
  ASSERT_EQ(
      call(program, "rename_school",
           R"({"id": ")" + school_id + R"(", "newName": "Instituto Sur Nuevo"})", kReplyTimeout)
          .status,
      200);
  std::ofstream(data / "schools" / (school_id + ".json"), std::ios::trunc) << "{\"id\": ";

  Answer listed = call(program, "list_schools", "{}", kReplyTimeout);
  ASSERT_EQ(listed.status, 200);
  std::vector<std::string> names;
  for (const json::Value& school : listed.value.elements()) {
    if (text_of(school, "id") == school_id) names.push_back(text_of(school, "name"));
  }
  EXPECT_EQ(names, std::vector<std::string>{"Instituto Sur Nuevo"});
  Answer loaded = call(program, "get_school", R"({"id": ")" + school_id + R"("})", kReplyTimeout);
  ASSERT_EQ(loaded.status, 200);
  EXPECT_EQ(text_of(loaded.value, "name"), "Instituto Sur Nuevo");
}

}  // namespace
}  // namespace tessaryn::app::testing
