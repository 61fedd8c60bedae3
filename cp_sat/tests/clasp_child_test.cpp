// A solve's clasp child never outlives the process that started it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "cp_sat/src/engine/engine.hpp"
#include "cp_sat/tests/fake_clasp.hpp"
#include "cp_sat/tests/test_models.hpp"

namespace tessaryn::cp_sat {
namespace {

using Clock = std::chrono::steady_clock;

// Asks `done` until it holds or `limit` has passed; whether it held.
bool poll_until(Clock::duration limit, const std::function<bool()>& done) {
  const Clock::time_point give_up = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Gone, or dead and waiting to be reaped by whoever took it over.
bool process_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  const std::size_t name_end = line.rfind(')');
  return name_end == std::string::npos || line.substr(name_end + 2, 1) == "Z";
}

std::optional<pid_t> read_pid(const std::filesystem::path& file) {
  std::ifstream in(file);
  pid_t pid = 0;
  if (in >> pid && pid > 0) return pid;
  return std::nullopt;
}

TEST(ClaspChildTest, EndsWhenTheProcessThatStartedItIsKilled) {
  const std::filesystem::path pid_file =
      std::filesystem::temp_directory_path() /
      ("tessaryn-clasp-child-" + std::to_string(::getpid()) + ".pid");
  std::filesystem::remove(pid_file);
  // A clasp that says who it is, then takes its time.
  const testing::FakeClasp clasp("echo $$ > " + pid_file.string() + ".part; mv " +
                                 pid_file.string() + ".part " + pid_file.string() +
                                 "; exec sleep 300");

  const pid_t solver = ::fork();
  ASSERT_GE(solver, 0);
  if (solver == 0) {
    auto engine = engine::Engine::create();
    engine->set_parameters(testing::workers(1));
    engine->solve(testing::long_running_model(), std::nullopt);
    ::_exit(0);
  }
  std::optional<pid_t> child;
  const bool started = poll_until(std::chrono::seconds(60), [&] {
    child = read_pid(pid_file);
    return child.has_value();
  });
  ::kill(solver, SIGKILL);
  ::waitpid(solver, nullptr, 0);
  std::filesystem::remove(pid_file);
  ASSERT_TRUE(started);

  const bool ended = poll_until(std::chrono::seconds(30), [&] { return process_ended(*child); });
  if (!ended) ::kill(*child, SIGKILL);  // nothing is left behind by a failing test
  EXPECT_TRUE(ended) << "clasp " << *child << " outlived its parent";
}

}  // namespace
}  // namespace tessaryn::cp_sat
