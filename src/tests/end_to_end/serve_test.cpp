#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

httplib::Client client_of(const RunningProgram& program) {
  httplib::Client client("127.0.0.1", program.port());
  client.set_read_timeout(std::chrono::seconds(60));
  return client;
}

httplib::Headers authorized(const RunningProgram& program) {
  return {{"Authorization", "Bearer " + program.token()}};
}

httplib::Result invoke(const RunningProgram& program, const std::string& command,
                       const std::string& body) {
  return client_of(program).Post("/ipc/" + command, authorized(program), body, "application/json");
}

TEST(Serve, PrintsItsAddressAndGuardsTheCommands) {
  TemporaryFolder folder;
  RunningProgram program(folder.path() / "data");
  ASSERT_TRUE(std::regex_match(
      program.first_line(),
      std::regex("Tessaryn listening on http://127\\.0\\.0\\.1:[0-9]+/\\?token=[0-9a-f]{64}")))
      << program.first_line() << program.error_output();

  auto page = client_of(program).Get("/results");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html");

  auto unknown = invoke(program, "no_such_command", "{}");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->body, "\"Command no_such_command not found\"");

  auto no_token = client_of(program).Post("/ipc/list_schools", "{}", "application/json");
  ASSERT_TRUE(no_token);
  EXPECT_EQ(no_token->status, 401);

  httplib::Headers foreign = authorized(program);
  foreign.emplace("Origin", "http://evil.example");
  auto foreign_page =
      client_of(program).Post("/ipc/list_schools", foreign, "{}", "application/json");
  ASSERT_TRUE(foreign_page);
  EXPECT_EQ(foreign_page->status, 403);

  auto wrong_type =
      client_of(program).Post("/ipc/list_schools", authorized(program), "{}", "text/plain");
  ASSERT_TRUE(wrong_type);
  EXPECT_EQ(wrong_type->status, 415);

  auto too_big = invoke(program, "list_schools", std::string(17 * 1024 * 1024, ' '));
  ASSERT_TRUE(too_big);
  EXPECT_EQ(too_big->status, 413);

  auto bad_argument = invoke(program, "get_school", "{}");
  ASSERT_TRUE(bad_argument);
  EXPECT_EQ(bad_argument->status, 400);

  auto channel =
      client_of(program).Post("/ipc/channel", authorized(program), "{}", "application/json");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->body, "{\"channel\":1}");

  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

TEST(Serve, EveryPageRouteAnswersTheStartDocument) {
  TemporaryFolder folder;
  RunningProgram program(folder.path() / "data");
  ASSERT_GT(program.port(), 0) << program.error_output();
  auto start = client_of(program).Get("/");
  ASSERT_TRUE(start);
  // A reload of the history page must not reach the event stream.
  for (const std::string& path :
       std::vector<std::string>{"/events", "/events?token=" + program.token(), "/results"}) {
    auto page = client_of(program).Get(path);
    ASSERT_TRUE(page) << path;
    EXPECT_EQ(page->status, 200) << path;
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html") << path;
    EXPECT_EQ(page->body, start->body) << path;
  }
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

TEST(Serve, TheDesktopShellsServicesAnswerAsUnsupported) {
  TemporaryFolder folder;
  RunningProgram program(folder.path() / "data");
  ASSERT_GT(program.port(), 0) << program.error_output();
  for (const std::string service :
       {"shell:updater_check", "shell:process_exit", "shell:window_show"}) {
    auto answer = invoke(program, service, "{}");
    ASSERT_TRUE(answer) << service;
    EXPECT_EQ(answer->status, 400) << service;
    EXPECT_EQ(answer->body, "\"shell operation " + service +
                                " is unsupported: tessaryn --serve has no desktop shell\"");
  }
  auto unknown = invoke(program, "shell:no_such_service", "{}");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->body, "\"Command shell:no_such_service not found\"");

  // The folder picker answers no folder, unless --export-dir names one.
  auto picked = invoke(program, "shell:dialog_open_folder", R"({"title":"Export"})");
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->status, 200);
  EXPECT_EQ(picked->body, "null");
  EXPECT_EQ(program.stop(), 0) << program.error_output();

  const auto exports = folder.path() / "exports";
  RunningProgram with_folder(folder.path() / "data", {"--export-dir", exports.string()});
  ASSERT_GT(with_folder.port(), 0) << with_folder.error_output();
  picked = invoke(with_folder, "shell:dialog_open_folder", "{}");
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->status, 200);
  EXPECT_EQ(picked->body, "\"" + exports.string() + "\"");
  EXPECT_EQ(with_folder.stop(), 0) << with_folder.error_output();
}

TEST(Serve, RefusesASecondProgramOnTheSameDataDirectory) {
  TemporaryFolder folder;
  RunningProgram first(folder.path() / "data");
  ASSERT_GT(first.port(), 0) << first.error_output();
  RunningProgram second(folder.path() / "data");
  EXPECT_EQ(second.wait(), 1);
  EXPECT_NE(second.error_output().find("is in use by another running Tessaryn"), std::string::npos)
      << second.error_output();
  EXPECT_EQ(first.stop(), 0);
}

TEST(Serve, ADataDirectoryThatIsAFileStopsTheStartWithStatus101) {
  TemporaryFolder folder;
  const auto file = folder.path() / "data";
  { std::ofstream(file) << "not a folder"; }
  RunningProgram program(file);
  EXPECT_EQ(program.wait(), 101);
  EXPECT_NE(program.error_output().find("create data dir: "), std::string::npos)
      << program.error_output();
}

}  // namespace
}  // namespace tessaryn::app::testing
