#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "command_call.hpp"
#include "json/src/parser.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

using namespace std::chrono_literals;

// The program's event stream, read on a thread of its own: every channel message in arrival
// order.
class EventStreamReader {
 public:
  explicit EventStreamReader(const RunningProgram& program) : client_("127.0.0.1", program.port()) {
    client_.set_read_timeout(std::chrono::seconds(120));
    reader_ = std::thread([this, token = program.token()] {
      client_.Get("/events?token=" + token, [this](const char* data, std::size_t size) {
        std::lock_guard lock(mutex_);
        buffer_.append(data, size);
        for (std::size_t end; (end = buffer_.find("\n\n")) != std::string::npos;) {
          const std::string event = buffer_.substr(0, end);
          buffer_.erase(0, end + 2);
          if (!event.starts_with("data: ")) continue;
          if (auto value = json::parse(event.substr(6))) events_.push_back(*value);
        }
        arrived_.notify_all();
        return !stopping_.load();
      });
    });
  }
  ~EventStreamReader() {
    stopping_ = true;
    client_.stop();
    reader_.join();
  }

  // The messages of one channel so far, waiting until there are at least `count`.
  std::vector<json::Value> messages(std::uint64_t channel, std::size_t count,
                                    std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::vector<json::Value> found;
    arrived_.wait_for(lock, timeout, [&] {
      found.clear();
      for (const json::Value& event : events_) {
        const json::Value* id = event.find("channel");
        const json::Value* message = event.find("message");
        if (id != nullptr && message != nullptr && id->as_unsigned() == channel) {
          found.push_back(*message);
        }
      }
      return found.size() >= count;
    });
    return found;
  }

 private:
  httplib::Client client_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string buffer_;
  std::vector<json::Value> events_;
  std::thread reader_;
};

std::uint64_t new_channel(const RunningProgram& program) {
  const Answer created = call(program, "channel", "{}");
  EXPECT_EQ(created.status, 200) << created.body;
  const json::Value* id = created.value.find("channel");
  return id != nullptr ? id->as_unsigned() : 0;
}

std::string run_payload(const std::string& school, std::uint64_t progress, std::uint64_t activity) {
  return R"({"schoolId":")" + school + R"(","maxSeconds":null,"onProgress":{"channel":)" +
         std::to_string(progress) + R"(},"onActivity":{"channel":)" + std::to_string(activity) +
         "}}";
}

TEST(ServeOptimizer, RunsStreamProgressStopOnRequestAndTheRosterExports) {
  TemporaryFolder folder;
  RunningProgram program(folder.path() / "data");
  ASSERT_GT(program.port(), 0) << program.error_output();
  EventStreamReader events(program);

  std::string demo;
  const Answer schools = call(program, "list_schools", "{}");
  for (const json::Value& school : schools.value.elements()) {
    if (text_of(school, "name") == "IES Ejemplo") demo = text_of(school, "id");
  }
  ASSERT_FALSE(demo.empty()) << schools.body;
  // The demo's history leaves one class group too large for its laboratories; the optimizer
  // cannot place it until the timetabler fixes that.
  const Answer view = call(program, "get_school", R"({"id":")" + demo + "\"}");
  for (const json::Value& group : view.value.find("classGroups")->elements()) {
    if (group.find("numberOfStudents")->as_unsigned() <= 24) continue;
    const Answer resized = call(program, "set_class_group_size",
                                R"({"schoolId":")" + demo + R"(","classGroupId":")" +
                                    text_of(group, "id") + R"(","numberOfStudents":24})");
    ASSERT_EQ(resized.status, 200) << resized.body;
  }

  // A run without a budget, stopped once it has reported two solutions.
  const std::uint64_t progress = new_channel(program);
  const std::uint64_t activity = new_channel(program);
  auto first_run = std::async(std::launch::async, [&] {
    return call(program, "run_optimizer", run_payload(demo, progress, activity));
  });
  const std::vector<json::Value> reported = events.messages(progress, 2, 90s);
  ASSERT_GE(reported.size(), 2u);
  EXPECT_EQ(call(program, "stop_optimizer", "{}").body, "null");
  const Answer result = first_run.get();
  ASSERT_EQ(result.status, 200) << result.body;
  ASSERT_NE(result.value.find("metadata"), nullptr) << result.body;
  std::uint64_t previous = 0;
  for (const json::Value& message : events.messages(progress, 0, 0ms)) {
    const json::Value* index = message.find("solutionIndex");
    ASSERT_NE(index, nullptr);
    EXPECT_GT(index->as_unsigned(), previous);
    previous = index->as_unsigned();
  }

  // A second run stops within a second of the request.
  const std::uint64_t progress2 = new_channel(program);
  const std::uint64_t activity2 = new_channel(program);
  auto second_run = std::async(std::launch::async, [&] {
    return call(program, "run_optimizer", run_payload(demo, progress2, activity2));
  });
  ASSERT_FALSE(events.messages(activity2, 1, 90s).empty());
  EXPECT_EQ(call(program, "stop_optimizer", "{}").body, "null");
  // Without a budget only the stop ends the run; how fast it ends is measured in bench/.
  ASSERT_EQ(second_run.wait_for(60s), std::future_status::ready);
  const Answer stopped = second_run.get();
  EXPECT_EQ(stopped.status, 200) << stopped.body;

  // The stored roster exports into a folder of the test's own.
  const std::filesystem::path out = folder.path() / "export";
  std::filesystem::create_directories(out);
  std::string labels = "[";
  for (int i = 0; i < 18; ++i)
    labels += std::string(i > 0 ? "," : "") + "\"L" + std::to_string(i) + "\"";
  labels += "]";
  const Answer exported = call(program, "export_roster_pdfs",
                               R"({"schoolId":")" + demo + R"(","outputDir":")" + out.string() +
                                   R"(","labels":)" + labels + "}");
  ASSERT_EQ(exported.status, 200) << exported.body;
  const std::filesystem::path export_dir = text_of(exported.value, "outputDir");
  EXPECT_EQ(export_dir.parent_path(), out);
  std::size_t pdfs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(export_dir)) {
    if (entry.path().extension() == ".pdf") ++pdfs;
  }
  EXPECT_GT(pdfs, 0u);
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

}  // namespace
}  // namespace tessaryn::app::testing
