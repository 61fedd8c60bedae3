#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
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
  // A reload of the history page must not reach the event stream. Ranges are not served:
  // cpp-httplib would build each in memory, a hundred copies of the page for a hundred ranges,
  // for anyone who can connect.
  std::string hundred_ranges = "bytes=0-";
  for (int i = 1; i < 100; ++i) hundred_ranges += ",0-";
  const std::vector<std::pair<std::string, httplib::Headers>> requests = {
      {"/events", {}},
      {"/events?token=" + program.token(), {}},
      {"/results", {}},
      {"/", {{"Range", "bytes=0-9"}}},
      {"/", {{"Range", hundred_ranges}}}};
  for (const auto& [path, headers] : requests) {
    const std::string label = path + (headers.empty() ? "" : " in ranges");
    auto page = client_of(program).Get(path, headers);
    ASSERT_TRUE(page) << label;
    EXPECT_EQ(page->status, 200) << label;
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html") << label;
    EXPECT_EQ(page->body, start->body) << label;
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
  // Removing the lock file by hand, as one does with a stale lock, leaves the folder locked.
  for (const bool lock_file_removed : {false, true}) {
    if (lock_file_removed) {
      ASSERT_TRUE(std::filesystem::remove(folder.path() / "data" / "tessaryn.lock"));
    }
    RunningProgram second(folder.path() / "data");
    EXPECT_EQ(second.wait(), 1) << lock_file_removed;
    EXPECT_NE(second.error_output().find("is in use by another running Tessaryn"),
              std::string::npos)
        << second.error_output();
  }
  EXPECT_EQ(first.stop(), 0);
}

// Whoever may write to the data directory could swap the stores' files for links of theirs.
TEST(Serve, ADataDirectoryThatCannotBeUsedStopsTheStartWithStatus101) {
  struct Case {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"a file", [](const auto& data) { std::ofstream(data) << "not a folder"; },
       "create data dir: "},
      {"a folder others may write to",
       [](const auto& data) {
         std::filesystem::create_directory(data);
         std::filesystem::permissions(data, std::filesystem::perms::all);
       },
       "create data dir: the data directory @ can be written by other users (mode 0777); make "
       "it private with chmod 700"},
      // Only root can hand a folder to another user.
      {"a folder of another user",
       [](const auto& data) {
         std::filesystem::create_directory(data);
         ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
       },
       "create data dir: the data directory @ belongs to another user"}};
  for (const Case& c : cases) {
    if (c.name == "a folder of another user" && ::geteuid() != 0) continue;
    TemporaryFolder folder;
    const auto data = folder.path() / "data";
    c.make(data);
    std::string says = c.says;
    if (const auto at = says.find('@'); at != std::string::npos) says.replace(at, 1, data.string());
    RunningProgram program(data);
    EXPECT_EQ(program.wait(), 101) << c.name;
    EXPECT_NE(program.error_output().find(says), std::string::npos)
        << c.name << ": " << program.error_output();
    if (std::filesystem::is_directory(data)) {
      std::filesystem::permissions(data, std::filesystem::perms::owner_all);
      EXPECT_TRUE(std::filesystem::is_empty(data)) << c.name;
    }
  }
}

}  // namespace
}  // namespace tessaryn::app::testing
