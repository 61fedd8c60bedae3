#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "json/src/parser.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

// The JSON reply of one command, with its status.
struct Answer {
  int status = 0;
  json::Value value;
};

Answer call(const RunningProgram& program, const std::string& command, const std::string& body) {
  httplib::Client client("127.0.0.1", program.port());
  client.set_read_timeout(std::chrono::seconds(60));
  auto result = client.Post("/ipc/" + command, {{"Authorization", "Bearer " + program.token()}},
                            body, "application/json");
  if (!result) return Answer{.status = -1, .value = json::Value()};
  auto value = json::parse(result->body);
  return Answer{.status = result->status,
                .value = value ? *value : json::Value::string(result->body)};
}

std::string text_of(const json::Value& value, std::string_view key) {
  const json::Value* member = value.find(key);
  return member != nullptr && member->kind() == json::Kind::string ? member->as_string() : "";
}

TEST(ServeSchools, ARenamedTeacherIsStillRenamedAfterARestart) {
  TemporaryFolder folder;
  const auto data = folder.path() / "data";
  std::string school_id;
  std::string teacher_id;
  {
    RunningProgram program(data);
    ASSERT_GT(program.port(), 0) << program.error_output();
    Answer created = call(program, "create_school", R"({"name": "Instituto Norte"})");
    ASSERT_EQ(created.status, 200);
    school_id = text_of(created.value, "id");
    Answer added =
        call(program, "add_teacher",
             R"({"schoolId": ")" + school_id + R"(", "idCard": "T0001", "fullName": "Ana Ruiz"})");
    ASSERT_EQ(added.status, 200);
    const json::Value* teachers = added.value.find("teachers");
    ASSERT_NE(teachers, nullptr);
    ASSERT_EQ(teachers->elements().size(), 1u);
    teacher_id = text_of(teachers->elements()[0], "id");

    Answer blank = call(program, "rename_teacher",
                        R"({"schoolId": ")" + school_id + R"(", "teacherId": ")" + teacher_id +
                            R"(", "newName": "  "})");
    EXPECT_EQ(blank.status, 400);
    EXPECT_EQ(text_of(blank.value, "kind"), "invalidArgument");
    EXPECT_EQ(text_of(blank.value, "detail"), "name is required");

    Answer renamed = call(program, "rename_teacher",
                          R"({"schoolId": ")" + school_id + R"(", "teacherId": ")" + teacher_id +
                              R"(", "newName": "Ana Ruiz Gil"})");
    ASSERT_EQ(renamed.status, 200);
    EXPECT_EQ(program.stop(), 0) << program.error_output();
  }
  RunningProgram restarted(data);
  ASSERT_GT(restarted.port(), 0) << restarted.error_output();
  Answer school = call(restarted, "get_school", R"({"id": ")" + school_id + R"("})");
  ASSERT_EQ(school.status, 200);
  const json::Value* teachers = school.value.find("teachers");
  ASSERT_NE(teachers, nullptr);
  ASSERT_EQ(teachers->elements().size(), 1u);
  EXPECT_EQ(text_of(teachers->elements()[0], "fullName"), "Ana Ruiz Gil");

  Answer missing =
      call(restarted, "get_school", R"({"id": "00000000-0000-4000-8000-000000000000"})");
  EXPECT_EQ(missing.status, 400);
  EXPECT_EQ(text_of(missing.value, "kind"), "persistence");
  EXPECT_EQ(text_of(missing.value, "detail"), "school not found");
}

}  // namespace
}  // namespace tessaryn::app::testing
