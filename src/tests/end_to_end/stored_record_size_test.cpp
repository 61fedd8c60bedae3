#include <gtest/gtest.h>

#include <string>

#include "command_call.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

constexpr std::chrono::seconds kReplyTimeout{90};

std::size_t teacher_count(const Answer& school) {
  const json::Value* teachers = school.value.find("teachers");
  return teachers == nullptr ? 0 : teachers->elements().size();
}

Answer add_teacher(const RunningProgram& program, const std::string& school_id,
                   const std::string& card, const std::string& name) {
  return call(program, "add_teacher",
              R"({"schoolId": ")" + school_id + R"(", "idCard": ")" + card + R"(", "fullName": ")" +
                  name + R"("})",
              kReplyTimeout);
}

// A name that compresses a thousandfold: the snapshot reader must take back whatever its writer
// wrote, or every command on the school answers that its history is damaged.
TEST(ServeStoredRecords, ASchoolWithAVeryLongNameKeepsWorkingAfterARestart) {
  TemporaryFolder folder;
  const auto data = folder.path() / "data";
  const std::string name(234'375, 'x');
  std::string school_id;
  {
    RunningProgram program(data);
    ASSERT_GT(program.port(), 0) << program.error_output();
    Answer created =
        call(program, "create_school", R"({"name": ")" + name + R"("})", kReplyTimeout);
    ASSERT_EQ(created.status, 200) << created.body.substr(0, 300);
    school_id = text_of(created.value, "id");
    Answer added = add_teacher(program, school_id, "T0001", "Ana Ruiz");
    ASSERT_EQ(added.status, 200) << added.body.substr(0, 300);
    EXPECT_EQ(program.stop(), 0) << program.error_output();
  }
  RunningProgram restarted(data);
  ASSERT_GT(restarted.port(), 0) << restarted.error_output();
  Answer school = call(restarted, "get_school", R"({"id": ")" + school_id + R"("})", kReplyTimeout);
  ASSERT_EQ(school.status, 200) << school.body.substr(0, 300);
  EXPECT_TRUE(text_of(school.value, "name") == name);
  EXPECT_EQ(teacher_count(school), 1u);
  EXPECT_EQ(restarted.error_output().find("snapshot"), std::string::npos)
      << restarted.error_output();
}

// A change that would take the school record beyond what a stored record may take is refused
// with the reason, and the school stays as it was, also after a restart.
TEST(ServeStoredRecords, AChangeTooLargeToStoreIsRefusedAndTheSchoolKeepsItsState) {
  TemporaryFolder folder;
  const auto data = folder.path() / "data";
  // One such name fits in a record, two do not.
  const std::string long_name(8'500'000, 'n');
  std::string school_id;
  {
    RunningProgram program(data);
    ASSERT_GT(program.port(), 0) << program.error_output();
    Answer created =
        call(program, "create_school", R"({"name": "Instituto Norte"})", kReplyTimeout);
    ASSERT_EQ(created.status, 200);
    school_id = text_of(created.value, "id");
    Answer added = add_teacher(program, school_id, "T0001", long_name);
    ASSERT_EQ(added.status, 200) << added.body.substr(0, 300);
    Answer refused = add_teacher(program, school_id, "T0002", long_name);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(text_of(refused.value, "kind"), "persistence");
    EXPECT_TRUE(text_of(refused.value, "detail")
                    .starts_with("a stored record may take at most 16777216 bytes; this one "
                                 "would take "))
        << refused.body.substr(0, 300);
    EXPECT_EQ(program.stop(), 0) << program.error_output();
  }
  RunningProgram restarted(data);
  ASSERT_GT(restarted.port(), 0) << restarted.error_output();
  Answer school = call(restarted, "get_school", R"({"id": ")" + school_id + R"("})", kReplyTimeout);
  ASSERT_EQ(school.status, 200) << school.body.substr(0, 300);
  EXPECT_EQ(teacher_count(school), 1u);
  Answer small = add_teacher(restarted, school_id, "T0002", "Ana Ruiz");
  ASSERT_EQ(small.status, 200) << small.body.substr(0, 300);
  EXPECT_EQ(teacher_count(small), 2u);
}

}  // namespace
}  // namespace tessaryn::app::testing
