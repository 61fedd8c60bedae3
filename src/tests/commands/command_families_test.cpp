/*
 * Sends commands through the real dispatcher with no payload set and checks the refusal that comes
 * back. Each call gets its own AppState and AsyncRuntime, so no command sees what an earlier one
 * left behind. The reply reaches the test through a promise, because a command may answer from
 * another thread.
 */
#include <gtest/gtest.h>

#include <future>

#include "src/commands/command_table.hpp"
#include "src/commands/dispatcher.hpp"

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

Reply dispatch_with_empty_payload(std::string_view name) {
  AppState state;
  // Declared after the state, so it is destroyed before it.
  AsyncRuntime runtime;
  // Shared, because the callback keeps its own reference to the promise for as long as the reply
  // handle exists.
  auto reply = std::make_shared<std::promise<Reply>>();
  auto answered = reply->get_future();
  const bool known = invoke_dispatcher(
      state, runtime,
      Invocation{.command = std::string(name),
                 .reply = ReplyHandle(std::string(name),
                                      [reply](Reply r) { reply->set_value(std::move(r)); })});
  EXPECT_TRUE(known) << name;
  EXPECT_EQ(answered.wait_for(10s), std::future_status::ready) << name;
  return answered.get();
}

// Every command that takes arguments reads them before it touches the service, so a call
// without any is refused with the missing-key text of its first argument.
TEST(CommandFamilies, ACallWithoutArgumentsIsRefusedByItsFirstKey) {
  for (const CommandEntry& entry : command_table()) {
    // These three are left out because the missing-key check below does not fit them.
    if (entry.name == "list_schools" || entry.name == "stop_optimizer" ||
        entry.name == "get_optimizer_run") {
      continue;
    }
    const Reply reply = dispatch_with_empty_payload(entry.name);
    EXPECT_EQ(reply.outcome, Reply::Outcome::rejected) << entry.name;
    // The reply is JSON text, so the message starts with an escaped quote. The key's name is left
    // open here, and the exact texts below pin it for three commands.
    EXPECT_TRUE(reply.json.starts_with("\"invalid args `") &&
                reply.json.find(" missing required key ") != std::string::npos)
        << entry.name << ": " << reply.json;
  }
  EXPECT_EQ(dispatch_with_empty_payload("rename_teacher").json,
            "\"invalid args `schoolId` for command `rename_teacher`: command rename_teacher "
            "missing required key schoolId\"");
  EXPECT_EQ(dispatch_with_empty_payload("copy_school").json,
            "\"invalid args `sourceId` for command `copy_school`: command copy_school missing "
            "required key sourceId\"");
  EXPECT_EQ(dispatch_with_empty_payload("get_school").json,
            "\"invalid args `id` for command `get_school`: command get_school missing required "
            "key id\"");
}

}  // namespace
}  // namespace tessaryn::app
