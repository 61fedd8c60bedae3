#include "src/platform/updater/updater_service.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "json/src/parser.hpp"
#include "src/platform/updater/updater_shell_services.hpp"
#include "src/tests/test_signing_key.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;
using testing::base64;
using testing::TestSigningKey;

// A gzip-compressed tar archive of `files` (path, contents); "tessaryn" is executable.
std::string package_of(const std::map<std::string, std::string>& files) {
  std::vector<char> buffer(1 << 20);
  std::size_t used = 0;
  archive* writer = archive_write_new();
  archive_write_add_filter_gzip(writer);
  archive_write_set_format_pax_restricted(writer);
  archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
  for (const auto& [path, contents] : files) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, path.c_str());
    archive_entry_set_size(entry, static_cast<la_int64_t>(contents.size()));
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, path == "tessaryn" ? 0755 : 0644);
    archive_write_header(writer, entry);
    archive_write_data(writer, contents.data(), contents.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  return std::string(buffer.data(), used);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A release host on 127.0.0.1 serving "/latest.json" and "/package.tar.gz".
class ReleaseHost {
 public:
  ReleaseHost() {
    server_.Get("/latest.json", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(manifest_, "application/json");
    });
    server_.Get("/package.tar.gz", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(package_, "application/gzip");
    });
    // Bound (and so accepting connections) before the accept loop starts.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::jthread([this] { server_.listen_after_bind(); });
    // A stop before the loop runs would be lost.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ReleaseHost() { server_.stop(); }

  void publish(const std::string& version, const std::string& package,
               const std::string& signature) {
    package_ = package;
    manifest_ = R"({"version":")" + version + R"(","notes":"Faster rosters.\n",)" +
                R"("pub_date":"2026-12-01T09:00:00Z","platforms":{")" +
                std::string(update_platform_key()) + R"(":{"url":")" + url("/package.tar.gz") +
                R"(","signature":")" + base64(signature) + R"("}}})";
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::string manifest_ = "{}";
  std::string package_;
  std::jthread thread_;
};

class UpdaterServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tessaryn-updater-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "program" / "licenses");
    std::ofstream(root_ / "program" / "tessaryn") << "old program";
    std::ofstream(root_ / "program" / "licenses" / "OFL.txt") << "old licence";
  }
  void TearDown() override { fs::remove_all(root_); }

  UpdaterService::Settings settings(std::string endpoint) {
    endpoint_ = std::move(endpoint);
    public_key_ = base64(signer_.public_key_file());
    return UpdaterService::Settings{
        .channel = UpdaterConfiguration{.endpoint = endpoint_, .public_key = public_key_},
        .current_version = parse_semantic_version("2.2.0").value(),
        .program_folder = root_ / "program",
        .program_name = "tessaryn"};
  }

  UpdaterService updater(std::string endpoint, bool loopback_http = true) {
    return UpdaterService(settings(std::move(endpoint)), make_https_downloader(loopback_http));
  }

  // The program folder as it was before any installation, and nothing beside it.
  void expect_program_unchanged() {
    EXPECT_EQ(read_file(root_ / "program" / "tessaryn"), "old program");
    EXPECT_EQ(read_file(root_ / "program" / "licenses" / "OFL.txt"), "old licence");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
  }

  fs::path root_;
  TestSigningKey signer_;
  ReleaseHost host_;
  std::string endpoint_;
  std::string public_key_;
};

TEST_F(UpdaterServiceTest, NoUpdateWhenTheManifestOffersThisVersionOrAnOlderOne) {
  auto service = updater(host_.url("/latest.json"));
  for (const std::string version : {"2.2.0", "v2.2.0", "2.1.9", "2.2.0-rc.1"}) {
    const std::string package = package_of({{"tessaryn", "same program"}});
    host_.publish(version, package, signer_.signature_file(package));
    auto offer = service.check();
    ASSERT_TRUE(offer) << version << ": " << offer.error();
    EXPECT_FALSE(offer->has_value()) << version;
  }
  EXPECT_EQ(service.install().error(), "no update has been downloaded; download it first");
  expect_program_unchanged();
}

TEST_F(UpdaterServiceTest, AVerifiedUpdateIsInstalledIntoTheProgramFolder) {
  const std::string package =
      package_of({{"tessaryn", "new program"}, {"licenses/OFL.txt", "new licence"}});
  host_.publish("2.3.0", package, signer_.signature_file(package));
  auto service = updater(host_.url("/latest.json"));

  auto offer = service.check();
  ASSERT_TRUE(offer) << offer.error();
  ASSERT_TRUE(offer->has_value());
  EXPECT_EQ((*offer)->version_text, "2.3.0");
  EXPECT_EQ((*offer)->notes, "Faster rosters.\n");
  EXPECT_EQ((*offer)->date, "2026-12-01T09:00:00Z");

  std::optional<std::uint64_t> announced;
  std::uint64_t received = 0;
  auto downloaded = service.download(
      DownloadObserver{.started = [&](std::optional<std::uint64_t> length) { announced = length; },
                       .progress = [&](std::uint64_t chunk) { received += chunk; }});
  ASSERT_TRUE(downloaded) << downloaded.error();
  EXPECT_EQ(announced, package.size());
  EXPECT_EQ(received, package.size());
  expect_program_unchanged();  // downloading writes nothing

  auto installed = service.install();
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(read_file(root_ / "program" / "tessaryn"), "new program");
  EXPECT_EQ(read_file(root_ / "program" / "licenses" / "OFL.txt"), "new licence");
  EXPECT_NE(fs::status(root_ / "program" / "tessaryn").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1)
      << "no staging or old folder is left beside the program";
}

TEST_F(UpdaterServiceTest, APackageThatFailsItsSignatureIsRefusedWithNothingChanged) {
  const std::string package = package_of({{"tessaryn", "evil program"}});
  TestSigningKey stranger;
  const std::string tampered = package_of({{"tessaryn", "evil program!"}});
  struct Case {
    std::string served;
    std::string signature;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {tampered, signer_.signature_file(package),
       "the update was refused: the package's signature does not verify"},
      {package, stranger.signature_file(package),
       "the update was refused: the package was signed with another key"},
  };
  for (const Case& c : cases) {
    host_.publish("2.3.0", c.served, c.signature);
    auto service = updater(host_.url("/latest.json"));
    ASSERT_TRUE(service.check());
    auto downloaded = service.download({});
    ASSERT_FALSE(downloaded) << c.reason;
    EXPECT_EQ(downloaded.error(), c.reason);
    EXPECT_FALSE(service.install());
    expect_program_unchanged();
  }
}

TEST_F(UpdaterServiceTest, ASignedPackageThatEscapesItsFolderOrLacksTheProgramIsNotInstalled) {
  for (const auto& files : std::vector<std::map<std::string, std::string>>{
           {{"tessaryn", "new"}, {"../outside", "escaped"}}, {{"readme.txt", "no program"}}}) {
    const std::string package = package_of(files);
    host_.publish("2.3.0", package, signer_.signature_file(package));
    auto service = updater(host_.url("/latest.json"));
    ASSERT_TRUE(service.check());
    ASSERT_TRUE(service.download({}));
    EXPECT_FALSE(service.install());
    expect_program_unchanged();
    EXPECT_FALSE(fs::exists(root_ / "outside"));
  }
}

TEST_F(UpdaterServiceTest, ChecksFailWithAClearErrorWithoutAReachableHttpsEndpoint) {
  host_.publish("2.3.0", "", "");
  struct Case {
    std::string endpoint;
    bool loopback_http;
    std::string starts_with;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:1/latest.json", true, "could not fetch http://127.0.0.1:1/latest.json"},
      {host_.url("/latest.json"), false, "updates are fetched over HTTPS only"},
      {"http://example.com/latest.json", true, "updates are fetched over HTTPS only"},
      {host_.url("/missing.json"), true, "could not fetch"},
      {"", true, "updates are not available: this build has no release endpoint and key"},
  };
  for (const Case& c : cases) {
    auto service = updater(c.endpoint, c.loopback_http);
    auto offer = service.check();
    ASSERT_FALSE(offer) << c.endpoint;
    EXPECT_TRUE(offer.error().starts_with(c.starts_with)) << offer.error();
    EXPECT_FALSE(service.download({}));
  }
  expect_program_unchanged();
}

TEST_F(UpdaterServiceTest, AProgramFolderTheUserMayNotWriteIsLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write every folder";
  const std::string package = package_of({{"tessaryn", "new program"}});
  host_.publish("2.3.0", package, signer_.signature_file(package));
  auto service = updater(host_.url("/latest.json"));
  ASSERT_TRUE(service.check());
  ASSERT_TRUE(service.download({}));
  fs::permissions(root_, fs::perms::owner_write, fs::perm_options::remove);
  auto installed = service.install();
  fs::permissions(root_, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_FALSE(installed);
  EXPECT_TRUE(installed.error().starts_with("the update cannot be installed")) << installed.error();
  expect_program_unchanged();
}

// The page's scripts: the JSON the shell handed to `window.__tessaryn.NAME(N, ...)`.
std::vector<std::pair<std::string, std::string>> page_calls(const std::vector<std::string>& page) {
  std::vector<std::pair<std::string, std::string>> calls;
  constexpr std::string_view kPrefix = "window.__tessaryn&&window.__tessaryn.";
  for (const std::string& script : page) {
    const std::size_t open = script.find('(');
    calls.emplace_back(script.substr(kPrefix.size(), open - kPrefix.size()),
                       script.substr(open + 1, script.size() - open - 3));
  }
  return calls;
}

TEST_F(UpdaterServiceTest, ThePageChecksThenDownloadsAndInstallsWithEventsInOrder) {
  // Noise, so that the package arrives in several chunks.
  std::string program(300000, '\0');
  std::uint32_t noise = 1;
  for (char& byte : program)
    byte = static_cast<char>((noise = noise * 1664525u + 1013904223u) >> 24);
  const std::string package =
      package_of({{"tessaryn", program}, {"licenses/OFL.txt", "new licence"}});
  host_.publish("2.3.0", package, signer_.signature_file(package));
  const AppConfiguration config = app_configuration();
  auto queue = std::make_shared<MainLoopQueue>([] {});
  std::vector<std::string> page;
  PageBridge bridge(
      config, "tessaryn://app", queue,
      [&page](const std::string& script) { page.push_back(script); },
      [](Invocation call) {
        call.reply.release();
        return false;
      });
  AsyncRuntime runtime;
  add_updater_services(bridge,
                       std::make_shared<UpdaterService>(settings(host_.url("/latest.json")),
                                                        make_https_downloader(true)),
                       "2.2.0", runtime);
  auto run = [&](std::string_view message) {
    page.clear();
    bridge.receive("tessaryn://app/settings", message);
    ASSERT_TRUE(runtime.wait_idle_for(std::chrono::seconds(30)));
    queue->drain();
  };

  run(R"({"id":1,"cmd":"shell:updater_check","args":{}})");
  const auto checked = page_calls(page);
  ASSERT_EQ(checked.size(), 1u) << page.front();
  EXPECT_EQ(checked[0].first, "resolve");
  EXPECT_EQ(checked[0].second,
            "1,"
            R"({"version":"2.3.0","currentVersion":"2.2.0","notes":"Faster rosters.\n",)"
            R"("date":"2026-12-01T09:00:00Z"})");

  run(R"({"id":2,"cmd":"shell:updater_download_and_install","args":{"onEvent":{"channel":7}}})");
  const auto calls = page_calls(page);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.back(), (std::pair<std::string, std::string>{"resolve", "2,null"}));
  EXPECT_EQ(calls[calls.size() - 2],
            (std::pair<std::string, std::string>{"message", R"(7,{"event":"Finished"})"}));
  EXPECT_EQ(calls[0].second, R"(7,{"event":"Started","data":{"contentLength":)" +
                                 std::to_string(package.size()) + "}}");
  std::uint64_t received = 0;
  for (std::size_t i = 1; i + 2 < calls.size(); ++i) {
    ASSERT_EQ(calls[i].first, "message");
    ASSERT_TRUE(calls[i].second.starts_with("7,"));
    auto event = json::parse(std::string_view(calls[i].second).substr(2));
    ASSERT_TRUE(event) << calls[i].second;
    EXPECT_EQ(event->find("event")->as_string(), "Progress");
    received += event->find("data")->find("chunkLength")->as_unsigned();
  }
  EXPECT_EQ(received, package.size());
  EXPECT_EQ(read_file(root_ / "program" / "licenses" / "OFL.txt"), "new licence");

  run(R"({"id":3,"cmd":"shell:updater_install","args":{}})");
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(
      page[0],
      R"(window.__tessaryn&&window.__tessaryn.reject(3,"no update has been downloaded; download it first");)");
}

}  // namespace
}  // namespace tessaryn::app
