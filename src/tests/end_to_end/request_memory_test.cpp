#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command_call.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

constexpr std::size_t kBytesInMebibyte = 1024 * 1024;
constexpr std::size_t kBodyCapBytes = 16 * kBytesInMebibyte;
constexpr std::chrono::seconds kParseReplyTimeout{120};

// A field of /proc/PID/status in KiB ("VmRSS", "VmHWM"), or 0.
std::size_t status_kib(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field + ":"))
      return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return 0;
}

// `{"id":[[],[],...]}` of almost the whole body cap: two bytes of text for each parsed value.
std::string nested_empty_arrays() {
  std::string body = R"({"id":[)";
  while (body.size() + 3 + 4 <= kBodyCapBytes) body += "[],";
  body += "[]]}";
  return body;
}

// A program with one school. The sanitizers' quarantine keeps what is freed resident for a
// while; it is no cost of the program's own, so the program measured here runs without it.
class ServeRequestMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::getenv("ASAN_OPTIONS");
    saved_ = before == nullptr ? std::nullopt : std::optional<std::string>(before);
    const std::string options =
        (saved_ && !saved_->empty() ? *saved_ + ":" : std::string()) + "quarantine_size_mb=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    program.emplace(folder.path() / "data");
    ASSERT_GT(program->port(), 0) << program->error_output();
    Answer created = call(*program, "create_school", R"({"name": "Instituto Norte"})");
    ASSERT_EQ(created.status, 200) << created.body;
    school_id = text_of(created.value, "id");
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("ASAN_OPTIONS", saved_->c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
  }

  TemporaryFolder folder;
  std::optional<RunningProgram> program;
  std::string school_id;

 private:
  std::optional<std::string> saved_;
};

// Parsing such a body took some seventy times its size; eight at once took gigabytes.
TEST_F(ServeRequestMemory, EightBodiesOfNestedArraysAtOnceAreRefusedWithinBoundedMemory) {
  ASSERT_EQ(call(*program, "get_school", R"({"id": ")" + school_id + R"("})").status, 200);
  const std::size_t quiet_kib = status_kib(program->pid(), "VmRSS");
  ASSERT_GT(quiet_kib, 0u);

  const std::string body = nested_empty_arrays();
  ASSERT_LE(body.size(), kBodyCapBytes);
  std::vector<Answer> answers(8);
  {
    std::vector<std::jthread> senders;
    for (Answer& answer : answers) {
      senders.emplace_back(
          [&] { answer = call(*program, "get_school", body, kParseReplyTimeout); });
    }
  }
  for (const Answer& answer : answers) {
    EXPECT_EQ(answer.status, 400) << answer.body.substr(0, 300);
    EXPECT_EQ(answer.value.kind(), json::Kind::string) << answer.body.substr(0, 300);
    EXPECT_TRUE(answer.value.as_string().starts_with("invalid JSON body: more than 100000 values"))
        << answer.body.substr(0, 300);
  }
  const std::size_t peak_kib = status_kib(program->pid(), "VmHWM");
  EXPECT_LE(peak_kib, quiet_kib + 600 * 1024)
      << "quiet " << quiet_kib / 1024 << " MiB, peak " << peak_kib / 1024 << " MiB";
  std::cout << "[ measured ] quiet " << quiet_kib / 1024 << " MiB, peak with 8 bodies at once "
            << peak_kib / 1024 << " MiB\n";
  // The program answers as before.
  EXPECT_EQ(call(*program, "list_schools", "{}").status, 200);
}

// A change of the school that takes the whole body cap (a long name, the rest white space) is
// far from the limit of values and stores.
TEST_F(ServeRequestMemory, AChangeOfTheWholeBodyCapStores) {
  const std::string name(8'000'000, 'n');
  std::string body =
      R"({"schoolId": ")" + school_id + R"(", "idCard": "T0001", "fullName": ")" + name + R"("})";
  body.insert(body.size() - 1, std::string(kBodyCapBytes - body.size(), ' '));
  ASSERT_EQ(body.size(), kBodyCapBytes);
  Answer added = call(*program, "add_teacher", body, kParseReplyTimeout);
  ASSERT_EQ(added.status, 200) << added.body.substr(0, 300);
  Answer school =
      call(*program, "get_school", R"({"id": ")" + school_id + R"("})", kParseReplyTimeout);
  ASSERT_EQ(school.status, 200) << school.body.substr(0, 300);
  const json::Value* teachers = school.value.find("teachers");
  ASSERT_NE(teachers, nullptr);
  ASSERT_EQ(teachers->elements().size(), 1u);
  EXPECT_EQ(text_of(teachers->elements()[0], "fullName").size(), name.size());
}

}  // namespace
}  // namespace tessaryn::app::testing
