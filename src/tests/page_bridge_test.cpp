/*
 * Checks the path of a call from the page to a command and back. receive() vets the sending frame
 * and the message and passes the call to a service or to the command handler; the reply is queued,
 * and drain() turns it into a script for the page. Tests therefore drain before they look at the
 * page, and a reply may come from another thread or after the page has been replaced.
 */
#include "src/platform/shell/page_bridge.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "src/commands/dispatcher.hpp"

namespace tessaryn::app {
namespace {

// A bridge whose page is a list of the scripts it was sent, with a command layer that knows
// "echo" (answers its args) and "later" (answers from another thread).
struct BridgeFixture {
  BridgeFixture() {
    // The one shell operation with a service here. window_show is allowed by the configuration but
    // has none, so it is answered "not available", while dialog_save is "not allowed".
    bridge.add_service("shell:app_version",
                       [](ShellCall call) { call.reply.resolve("\"2.2.0\""); });
  }

  void drain() { queue->drain(); }

  AppConfiguration config = app_configuration();
  // The wake callback does nothing because the tests call drain() themselves, which lets them look
  // at the page before and after.
  std::shared_ptr<MainLoopQueue> queue = std::make_shared<MainLoopQueue>([] {});
  std::vector<std::string> page;
  std::vector<Invocation> held;
  // Declared last because its initializer takes config and queue, which must already be
  // constructed. Members are destroyed in reverse order, so page and held also outlive the bridge
  // whose callbacks use them.
  PageBridge bridge{config, "tessaryn://app", queue,
                    [this](const std::string& script) { page.push_back(script); },
                    [this](Invocation call) {
                      if (call.command == "echo") {
                        call.reply.resolve("{\"echo\":true}");
                        return true;
                      }
                      if (call.command == "later") {
                        // Moving the call into held keeps its reply open until a test resolves it
                        // or destroys it.
                        held.push_back(std::move(call));
                        return true;
                      }
                      // A reply destroyed unanswered rejects its call, so it is released first;
                      // returning false then makes the bridge send the single "not found"
                      // rejection.
                      call.reply.release();
                      return false;
                    }};
};

// The page's own main frame at `uri`.
SendingFrame top(std::string_view uri) { return SendingFrame{.main_frame = true, .uri = uri}; }

TEST(PageBridge, AnswersEveryKindOfCallWithOneScript) {
  struct Case {
    std::string message;
    std::string script;
  };
  // Once a message has a usable id, even a malformed call gets an answer. "args" may be left out,
  // as in call 2, but must be an object when present, as call 7 shows; the order of the keys does
  // not matter.
  const std::vector<Case> cases = {
      {R"({"id":1,"cmd":"echo","args":{}})",
       R"(window.__tessaryn&&window.__tessaryn.resolve(1,{"echo":true});)"},
      {R"({"cmd":"echo","id":2})",
       R"(window.__tessaryn&&window.__tessaryn.resolve(2,{"echo":true});)"},
      {R"({"id":3,"cmd":"no_such_command","args":{}})",
       R"(window.__tessaryn&&window.__tessaryn.reject(3,"Command no_such_command not found");)"},
      {R"({"id":4,"cmd":"shell:app_version","args":{}})",
       R"(window.__tessaryn&&window.__tessaryn.resolve(4,"2.2.0");)"},
      {R"({"id":5,"cmd":"shell:dialog_save","args":{}})",
       R"(window.__tessaryn&&window.__tessaryn.reject(5,"shell operation shell:dialog_save is not allowed");)"},
      {R"({"id":6,"cmd":"shell:window_show","args":{}})",
       R"(window.__tessaryn&&window.__tessaryn.reject(6,"shell operation shell:window_show is not available");)"},
      {R"({"id":7,"cmd":"echo","args":[1]})",
       R"(window.__tessaryn&&window.__tessaryn.reject(7,"invalid bridge message: \"args\" must be a JSON object");)"},
      {R"({"id":8,"args":{}})",
       R"(window.__tessaryn&&window.__tessaryn.reject(8,"invalid bridge message: a call needs a \"cmd\"");)"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so the count of one script below belongs to this message alone.
    BridgeFixture fixture;
    fixture.bridge.receive(top("tessaryn://app/teachers"), c.message);
    fixture.drain();
    ASSERT_EQ(fixture.page.size(), 1u) << c.message;
    EXPECT_EQ(fixture.page[0], c.script) << c.message;
  }
}

TEST(PageBridge, IgnoresMessagesWithoutAnIdAndFromAnyFrameButTheAppsMainFrame) {
  const std::string call = R"({"id":1,"cmd":"echo"})";
  const std::vector<std::pair<SendingFrame, std::string>> ignored = {
      {top("tessaryn://app/"), "not json"},
      {top("tessaryn://app/"), R"({"cmd":"echo"})"},
      {top("tessaryn://app/"), R"({"id":-1,"cmd":"echo"})"},
      {top("https://example.com/"), call},
      {top("tessaryn://application/"), call},
      {top(""), call},
      // A subframe, even one of the app's own origin inside the app's page.
      {SendingFrame{.main_frame = false, .uri = "tessaryn://app/"}, call},
      {SendingFrame{.main_frame = false, .uri = "https://example.com/"}, call},
      {SendingFrame{}, call},
  };
  for (const auto& [frame, message] : ignored) {
    BridgeFixture fixture;
    fixture.bridge.receive(frame, message);
    fixture.drain();
    EXPECT_TRUE(fixture.page.empty()) << frame.main_frame << " " << frame.uri << " " << message;
  }
  // The same call from an accepted frame is answered, which shows that the silence above came from
  // the frame and not from the call.
  BridgeFixture fixture;
  fixture.bridge.receive(top("tessaryn://app/"), call);
  fixture.drain();
  EXPECT_EQ(fixture.page.size(), 1u) << "the app's main frame is heard";
}

TEST(PageBridge, RepliesFromWorkersArriveThroughTheQueueAndDropForAReplacedPage) {
  BridgeFixture fixture;
  fixture.bridge.receive(top("tessaryn://app/"), R"({"id":1,"cmd":"later","args":{"x":1}})");
  fixture.bridge.receive(top("tessaryn://app/"), R"({"id":2,"cmd":"later","args":{}})");
  // Both calls are held before any drain: receive() runs the handler directly, and just the
  // answers go through the queue.
  ASSERT_EQ(fixture.held.size(), 2u);
  EXPECT_EQ(std::get<json::Value>(fixture.held[0].payload).find("x")->as_unsigned(), 1u);

  // Joining first means both the message and the reply have been sent by the time the page is
  // found empty. They must then arrive in that same order.
  std::thread([&] {
    Channel(fixture.held[0].channels, 9).send("{\"n\":1}");
    fixture.held[0].reply.resolve("null");
  }).join();
  EXPECT_TRUE(fixture.page.empty()) << "nothing reaches the page off the GUI thread";
  fixture.drain();
  EXPECT_EQ(fixture.page,
            (std::vector<std::string>{R"(window.__tessaryn&&window.__tessaryn.message(9,{"n":1});)",
                                      R"(window.__tessaryn&&window.__tessaryn.resolve(1,null);)"}));

  fixture.page.clear();
  // Call 2 is still open when the page goes. Its channel now reports failure to the sender, while
  // its reply can still be resolved but leads to no script.
  fixture.bridge.page_replaced();
  EXPECT_FALSE(Channel(fixture.held[1].channels, 9).send("{}"));
  fixture.held[1].reply.resolve("null");
  fixture.drain();
  EXPECT_TRUE(fixture.page.empty()) << "the reloaded page never sees the old page's answers";
}

TEST(PageBridge, ACallDroppedUnansweredIsRejected) {
  BridgeFixture fixture;
  fixture.bridge.receive(top("tessaryn://app/"), R"({"id":5,"cmd":"later"})");
  // Destroys the held call together with its open reply, which queues the rejection, so the page
  // is not left waiting for call 5.
  fixture.held.clear();
  fixture.drain();
  ASSERT_EQ(fixture.page.size(), 1u);
  EXPECT_EQ(
      fixture.page[0],
      R"(window.__tessaryn&&window.__tessaryn.reject(5,"command later ended without a reply");)");
}

}  // namespace
}  // namespace tessaryn::app
