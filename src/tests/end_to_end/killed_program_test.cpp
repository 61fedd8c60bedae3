#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "command_call.hpp"
#include "demo_run.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kCallTimeout{60};

// What the writers of one life of the program were answered before it was killed. Each writer
// keeps its own part and the test reads them once every writer has ended.
struct AnsweredWrites {
  std::vector<std::string> teacher_cards;
  std::vector<std::string> school_names;  // in the order answered
  std::string name_in_flight;             // sent after the last answered one, maybe stored
  std::vector<std::uint64_t> roster_versions;
};

// Whether a write was answered; a refusal before the kill is a fault of its own.
bool answered_write(const Answer& answer, const std::atomic<bool>& killed) {
  if (answer.status == 200) return true;
  if (!killed) ADD_FAILURE() << "refused before the kill: " << answer.status << " " << answer.body;
  return false;
}

// Adds teachers until the program stops answering.
void add_teachers(const RunningProgram& program, const std::string& school, int life, int writer,
                  const std::atomic<bool>& killed, std::vector<std::string>& answered) {
  for (int n = 0; !killed; ++n) {
    const std::string card =
        "K" + std::to_string(life) + "-" + std::to_string(writer) + "-" + std::to_string(n);
    const Answer added = call(
        program, "add_teacher",
        R"({"schoolId":")" + school + R"(","idCard":")" + card + R"(","fullName":")" + card + "\"}",
        kCallTimeout);
    if (!answered_write(added, killed)) return;
    answered.push_back(card);
  }
}

// Renames the school until the program stops answering.
void rename_school(const RunningProgram& program, const std::string& school, int life,
                   const std::atomic<bool>& killed, AnsweredWrites& answered) {
  for (int n = 0; !killed; ++n) {
    const std::string name = "Nombre " + std::to_string(life) + "-" + std::to_string(n);
    answered.name_in_flight = name;
    const Answer renamed =
        call(program, "rename_school", R"({"id":")" + school + R"(","newName":")" + name + "\"}",
             kCallTimeout);
    if (!answered_write(renamed, killed)) return;
    answered.school_names.push_back(name);
  }
}

// Copies the school, changes and reverts the copy, and deletes every other copy, until the
// program stops answering.
void copy_and_revert(const RunningProgram& program, const std::string& school,
                     const std::atomic<bool>& killed) {
  for (int n = 0; !killed; ++n) {
    const Answer copied =
        call(program, "copy_school", R"({"sourceId":")" + school + R"(","newName":"Copia"})",
             kCallTimeout);
    if (!answered_write(copied, killed)) return;
    const std::string copy = text_of(copied.value, "id");
    for (int k = 0; k < 3; ++k) {
      if (!answered_write(
              call(program, "rename_school",
                   R"({"id":")" + copy + R"(","newName":"Copia )" + std::to_string(k) + "\"}",
                   kCallTimeout),
              killed))
        return;
    }
    const Answer events = call(program, "list_school_events",
                               R"({"schoolId":")" + copy + R"(","limit":3})", kCallTimeout);
    if (!answered_write(events, killed)) return;
    if (events.value.elements().size() < 3) {
      ADD_FAILURE() << "the copy's history: " << events.body;
      return;
    }
    const std::uint64_t target = events.value.elements()[2].find("version")->as_unsigned();
    if (!answered_write(
            call(program, "revert_school_to",
                 R"({"schoolId":")" + copy + R"(","targetVersion":)" + std::to_string(target) + "}",
                 kCallTimeout),
            killed))
      return;
    if (n % 2 == 0 &&
        !answered_write(call(program, "delete_school", R"({"id":")" + copy + "\"}", kCallTimeout),
                        killed))
      return;
  }
}

// Runs the optimizer for two seconds at a time until the program stops answering.
void run_optimizer(const RunningProgram& program, const std::string& school,
                   const std::atomic<bool>& killed, std::vector<std::uint64_t>& answered,
                   std::atomic<int>& runs_stored) {
  while (!killed) {
    RunCall run = start_budgeted_run(program, school, 2);
    const Answer result = run.answer.get();
    if (!answered_write(result, killed)) return;
    // A run that found no roster in its time stores none.
    const json::Value* version = result.value.find("version");
    if (version != nullptr && version->is_integer()) {
      answered.push_back(version->as_unsigned());
      ++runs_stored;
    }
  }
}

std::set<std::string> teacher_cards_of(const json::Value& school) {
  std::set<std::string> cards;
  for (const json::Value& teacher : school.find("teachers")->elements()) {
    cards.insert(text_of(teacher, "idCard"));
  }
  return cards;
}

// SIGKILL lands wherever the writers are: in an append, a snapshot, a roster being stored, a
// copy or a restore. What the program answered before it must be there after a restart, and
// every school it lists must load. The last life ends once a run has stored its roster.
TEST(ServeKilled, EveryWriteAnsweredBeforeAKillIsThereAfterARestart) {
  TemporaryFolder folder;
  const auto data = folder.path() / "data";
  std::string school;
  std::set<std::string> answered_cards;
  std::set<std::uint64_t> answered_rosters;
  for (const auto& [life, kill_after] : {std::pair{0, 300ms}, {1, 1200ms}, {2, 0ms}}) {
    RunningProgram program(data);
    ASSERT_GT(program.port(), 0) << program.error_output();
    if (school.empty()) school = optimizable_demo_school(program);
    ASSERT_FALSE(school.empty());

    AnsweredWrites answered;
    std::vector<std::vector<std::string>> cards(3);
    std::atomic<bool> killed = false;
    std::atomic<int> runs_stored = 0;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 3; ++writer) {
      writers.emplace_back(add_teachers, std::cref(program), std::cref(school), life, writer,
                           std::cref(killed), std::ref(cards[writer]));
    }
    writers.emplace_back(rename_school, std::cref(program), std::cref(school), life,
                         std::cref(killed), std::ref(answered));
    writers.emplace_back(copy_and_revert, std::cref(program), std::cref(school), std::cref(killed));
    writers.emplace_back(run_optimizer, std::cref(program), std::cref(school), std::cref(killed),
                         std::ref(answered.roster_versions), std::ref(runs_stored));
    if (kill_after == 0ms) {
      for (int waited = 0; runs_stored == 0 && waited < 1200; ++waited)
        std::this_thread::sleep_for(50ms);
      std::this_thread::sleep_for(200ms);
    } else {
      std::this_thread::sleep_for(kill_after);
    }
    killed = true;
    EXPECT_EQ(program.stop(SIGKILL), 128 + SIGKILL);
    for (std::thread& writer : writers) writer.join();

    for (const auto& own : cards) answered_cards.insert(own.begin(), own.end());
    answered_rosters.insert(answered.roster_versions.begin(), answered.roster_versions.end());

    RunningProgram restarted(data);
    ASSERT_GT(restarted.port(), 0) << restarted.error_output();
    const Answer view = call(restarted, "get_school", R"({"id":")" + school + "\"}");
    ASSERT_EQ(view.status, 200) << view.body;
    const std::set<std::string> stored_cards = teacher_cards_of(view.value);
    for (const std::string& card : answered_cards) {
      EXPECT_TRUE(stored_cards.contains(card)) << "life " << life << ": teacher " << card;
    }
    if (!answered.school_names.empty()) {
      const std::string stored_name = text_of(view.value, "name");
      EXPECT_TRUE(stored_name == answered.school_names.back() ||
                  stored_name == answered.name_in_flight)
          << "life " << life << ": " << stored_name << ", answered "
          << answered.school_names.back();
    }

    const Answer schools = call(restarted, "list_schools", "{}");
    ASSERT_EQ(schools.status, 200) << schools.body;
    for (const json::Value& listed : schools.value.elements()) {
      const std::string id = text_of(listed, "id");
      EXPECT_EQ(call(restarted, "get_school", R"({"id":")" + id + "\"}").status, 200) << id;
      EXPECT_EQ(call(restarted, "describe_school_history", R"({"schoolId":")" + id + "\"}").status,
                200)
          << id;
    }

    const Answer results =
        call(restarted, "list_roster_results", R"({"schoolId":")" + school + "\"}");
    ASSERT_EQ(results.status, 200) << results.body;
    // A roster is listed once it is whole: one being written at the kill is not there at all.
    std::set<std::uint64_t> listed_rosters;
    for (const json::Value& result : results.value.elements()) {
      const std::uint64_t version = result.find("version")->as_unsigned();
      listed_rosters.insert(version);
      const Answer roster =
          call(restarted, "get_roster_at_version",
               R"({"schoolId":")" + school + R"(","version":)" + std::to_string(version) + "}");
      EXPECT_EQ(roster.status, 200) << "life " << life << ": roster " << version << roster.body;
    }
    for (const std::uint64_t version : answered_rosters) {
      EXPECT_TRUE(listed_rosters.contains(version)) << "life " << life << ": roster " << version;
    }
    EXPECT_EQ(restarted.stop(), 0) << restarted.error_output();
  }
  EXPECT_FALSE(answered_cards.empty()) << "no teacher was added before a kill";
  EXPECT_FALSE(answered_rosters.empty()) << "no run ended before a kill";
}

}  // namespace
}  // namespace tessaryn::app::testing
