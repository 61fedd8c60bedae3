/*
 * Checks the command table and the path of a call from its name to its reply. invoke_dispatcher
 * looks the name up and returns whether it is known, and the answer arrives separately through the
 * ReplyHandle in the Invocation. That handle answers at most once, and it rejects the call if it
 * is destroyed without an answer, unless it was released.
 */
#include "src/commands/dispatcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <set>
#include <string>

#include "src/commands/command_table.hpp"

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

TEST(CommandTable, HoldsTheHundredAndSixteenNamesOnce) {
  const auto table = command_table();
  std::set<std::string_view> names;
  std::size_t long_running = 0;
  for (const CommandEntry& entry : table) {
    // insert reports false in second when the name is already in the set, which exposes a
    // duplicate.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_GE(entry.name.size(), 8u) << entry.name;
    EXPECT_LE(entry.name.size(), 50u) << entry.name;
    // Comparing the two null tests for inequality requires exactly one of handler and admit to be
    // set.
    EXPECT_NE(entry.handler == nullptr, entry.admit == nullptr) << entry.name;
    if (entry.mode() == CommandMode::long_running) ++long_running;
  }
  EXPECT_EQ(table.size(), 116u);
  EXPECT_EQ(long_running, 4u);
  for (std::string_view name : {"run_optimizer", "follow_optimizer_run",
                                "explore_roster_alternatives", "export_roster_pdfs"}) {
    ASSERT_NE(find_command(name), nullptr) << name;
    EXPECT_EQ(find_command(name)->mode(), CommandMode::long_running) << name;
  }
}

TEST(CommandTable, MatchesWholeNamesExactly) {
  const std::string longest = "set_complementary_activity_counts_as_teaching_load";
  ASSERT_EQ(longest.size(), 50u);
  struct Case {
    std::string name;
    bool known;
  };
  // The wrong names differ from real ones by a single step: one letter short, one letter over at
  // the longest length, a capital, a trailing space.
  const std::vector<Case> cases = {
      {"add_room", true},          {"add_turn", true},         {longest, true},
      {"add_roo", false},          {longest + "s", false},     {"Rename_teacher", false},
      {"rename_teacher ", false},  {"rename_teacher", true},   {"pin_roster_slot", true},
      {"unpin_roster_slot", true}, {"no_such_command", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(find_command(c.name) != nullptr, c.known) << c.name;
}

// A call whose reply the test can wait for.
struct RecordedCall {
  std::shared_ptr<std::promise<Reply>> reply = std::make_shared<std::promise<Reply>>();
  // Members are initialized in the order they are declared, so reply has to stay above this line.
  std::future<Reply> answered = reply->get_future();

  Invocation invocation(std::string command) {
    return Invocation{.command = command, .reply = ReplyHandle(command, [reply = reply](Reply r) {
                                            reply->set_value(std::move(r));
                                          })};
  }
};

TEST(Dispatcher, AnUnknownNameIsDroppedUnansweredForTheTransport) {
  AppState state;
  AsyncRuntime runtime;
  RecordedCall call;
  EXPECT_FALSE(invoke_dispatcher(state, runtime, call.invocation("add_roo")));
  // A handle dropped unanswered would have rejected the call, so a timeout shows that it was
  // released. The promise itself is still held by call, so the future is not broken either.
  EXPECT_EQ(call.answered.wait_for(0ms), std::future_status::timeout);
  EXPECT_EQ(command_not_found_text("add_roo"), "Command add_roo not found");
}

TEST(Dispatcher, LongRunningCommandsAnswerFromTheirOwnTask) {
  AppState state;
  AsyncRuntime runtime;
  RecordedCall call;
  // True only means that the name was known. The call has no payload, so its reply is a rejection.
  EXPECT_TRUE(invoke_dispatcher(state, runtime, call.invocation("explore_roster_alternatives")));
  ASSERT_EQ(call.answered.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(call.answered.get().outcome, Reply::Outcome::rejected);
}

TEST(ReplyHandle, AnswersOnceAndRejectsWhenDroppedUnanswered) {
  // Declared outside the blocks below, since each handle's destructor runs at the end of its block
  // and may still add a reply.
  std::vector<Reply> replies;
  {
    ReplyHandle handle("get_school", [&](Reply r) { replies.push_back(std::move(r)); });
    handle.resolve("null");
    handle.reject_text("too late");
  }
  {
    ReplyHandle dropped("get_school", [&](Reply r) { replies.push_back(std::move(r)); });
  }
  {
    ReplyHandle released("get_school", [&](Reply r) { replies.push_back(std::move(r)); });
    released.release();
  }
  // The first handle gives one reply and ignores the late rejection, the dropped one gives the
  // second, and the released one gives none.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], (Reply{Reply::Outcome::resolved, "null"}));
  EXPECT_EQ(replies[1],
            (Reply{Reply::Outcome::rejected, "\"command get_school ended without a reply\""}));
}

}  // namespace
}  // namespace tessaryn::app
