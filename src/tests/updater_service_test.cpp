#include "src/platform/updater/updater_service.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <map>
#include <mutex>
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

// Bytes that do not compress, so that a package is as long on the wire as its program.
std::string noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 1;
  for (char& byte : bytes) byte = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
  return bytes;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The trusted comment release tooling signs a package with.
std::string release_comment(const std::string& version,
                            const std::string& platform = std::string(update_platform_key())) {
  return "timestamp:1767600000\tfile:tessaryn-" + version + "-" + platform +
         ".tar.gz version:" + version + " platform:" + platform;
}

// A release host on 127.0.0.1 serving "/latest.json" and "/package.tar.gz".
class ReleaseHost {
 public:
  ReleaseHost() {
    server_.Get("/latest.json", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      serve(response, manifest_, "application/json", trickle_manifest_);
    });
    server_.Get("/package.tar.gz", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      ++package_requests_;
      serve(response, package_, "application/gzip", trickle_package_);
    });
    // Bound (and so accepting connections) before the accept loop starts.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::jthread([this] { server_.listen_after_bind(); });
    // A stop before the loop runs would be lost.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ReleaseHost() {
    stopping_ = true;
    server_.stop();
  }

  // Offers `package` as `version`; the manifest announces `size` when given.
  void publish(const std::string& version, const std::string& package,
               const std::string& signature, std::optional<std::uint64_t> size = {}) {
    std::lock_guard lock(mutex_);
    package_ = package;
    manifest_ = R"({"version":")" + version + R"(","notes":"Faster rosters.\n",)" +
                R"("pub_date":"2026-12-01T09:00:00Z","platforms":{")" +
                std::string(update_platform_key()) + R"(":{"url":")" + url("/package.tar.gz") +
                R"(","signature":")" + base64(signature) + "\"" +
                (size ? R"(,"size":)" + std::to_string(*size) : std::string()) + "}}}";
  }

  void publish_manifest(std::string manifest) {
    std::lock_guard lock(mutex_);
    manifest_ = std::move(manifest);
  }

  // From now on the manifest or the package announces its whole length and then sends it
  // `bytes` every 50 ms (0: at once).
  void trickle(std::size_t manifest_bytes, std::size_t package_bytes) {
    std::lock_guard lock(mutex_);
    trickle_manifest_ = manifest_bytes;
    trickle_package_ = package_bytes;
  }

  int package_requests() {
    std::lock_guard lock(mutex_);
    return package_requests_;
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void serve(httplib::Response& response, const std::string& body, const char* type,
             std::size_t trickle) {
    if (trickle == 0) return response.set_content(body, type);
    response.set_content_provider(
        body.size(), type,
        [this, body, trickle](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          if (stopping_) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return sink.write(body.data() + offset, std::min(length, trickle));
        });
  }

  httplib::Server server_;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  // Guarded by mutex_.
  std::string manifest_ = "{}";
  std::string package_;
  std::size_t trickle_manifest_ = 0;
  std::size_t trickle_package_ = 0;
  int package_requests_ = 0;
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

  UpdaterService updater_with(const UpdaterService::Limits& limits) {
    auto with_limits = settings(host_.url("/latest.json"));
    with_limits.limits = limits;
    return UpdaterService(std::move(with_limits), make_https_downloader(true));
  }

  // The signature release tooling makes for `package` as `version` of this platform.
  std::string signature(const std::string& package, const std::string& version = "2.3.0") {
    return signer_.signature_file(package, /*prehashed=*/true, release_comment(version));
  }

  void publish(const std::string& version, const std::string& package) {
    host_.publish(version, package, signature(package, version));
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
    publish(version, package);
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
  publish("2.3.0", package);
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
      {tampered, signature(package),
       "the update was refused: the package's signature does not verify"},
      {package, stranger.signature_file(package, true, release_comment("2.3.0")),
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

TEST_F(UpdaterServiceTest, APackageIsKeptOnlyWhenItsSignatureNamesTheOfferedVersionAndPlatform) {
  const std::string package = package_of({{"tessaryn", "genuine but not what is offered"}});
  struct Case {
    std::string offered;
    std::string trusted_comment;
    std::string reason;
  };
  const std::vector<Case> cases = {
      // An old release, genuinely signed, replayed as a newer one.
      {"9.9.9", release_comment("2.1.0"),
       "its signature is for version 2.1.0, not the offered 9.9.9"},
      {"2.3.0", release_comment("2.3.0-rc.1"),
       "its signature is for version 2.3.0-rc.1, not the offered 2.3.0"},
      {"2.3.0", release_comment("2.3.0", "windows-x86_64"),
       "its signature is for windows-x86_64, not " + std::string(update_platform_key())},
      // minisign's own comment vouches for a file name only.
      {"2.3.0", "timestamp:1767600000\tfile:tessaryn-2.3.0.tar.gz",
       "the package signature's trusted comment names no version (\"version:\")"},
      {"2.3.0", "version:2.3.0",
       "the package signature's trusted comment names no platform (\"platform:\")"},
      {"9.9.9",
       "version:2.1.0 platform:" + std::string(update_platform_key()) + " version:9.9.9",
       "the package signature's trusted comment names \"version:\" twice"},
      {"2.3.0", "version:v2.3.0 platform:" + std::string(update_platform_key()),
       "the package signature's trusted comment has an invalid version \"v2.3.0\""},
  };
  for (const Case& c : cases) {
    host_.publish(c.offered, package, signer_.signature_file(package, true, c.trusted_comment));
    auto service = updater(host_.url("/latest.json"));
    auto offer = service.check();
    ASSERT_TRUE(offer && *offer) << c.reason;
    auto downloaded = service.download({});
    ASSERT_FALSE(downloaded) << c.reason;
    EXPECT_EQ(downloaded.error(), "the update was refused: " + c.reason);
    EXPECT_EQ(service.install().error(), "no update has been downloaded; download it first");
    expect_program_unchanged();
  }
  // The leading "v" of the manifest's version is not part of the version.
  host_.publish("v2.3.0", package, signature(package, "2.3.0"));
  auto service = updater(host_.url("/latest.json"));
  ASSERT_TRUE(service.check());
  auto downloaded = service.download({});
  EXPECT_TRUE(downloaded) << downloaded.error();
}

TEST_F(UpdaterServiceTest, AFailedCheckDropsTheEarlierOfferAndItsDownload) {
  const std::string package = package_of({{"tessaryn", "new program"}});
  const std::vector<std::string> failing_manifests = {
      "not json", "{}", R"({"version":"2.4.0","platforms":{"elsewhere":{}}})",
      R"({"version":"2.4.0-rc.01","platforms":{}})"};
  for (const std::string& failing : failing_manifests) {
    for (const bool downloaded_first : {false, true}) {
      publish("2.3.0", package);
      auto service = updater(host_.url("/latest.json"));
      ASSERT_TRUE(service.check());
      if (downloaded_first) {
        ASSERT_TRUE(service.download({}));
      }
      host_.publish_manifest(failing);
      EXPECT_FALSE(service.check()) << failing;
      EXPECT_EQ(service.download({}).error(), "no update is on offer; check for one first")
          << failing;
      EXPECT_EQ(service.install().error(), "no update has been downloaded; download it first")
          << failing;
      expect_program_unchanged();
    }
  }
}

TEST_F(UpdaterServiceTest, ATricklingHostIsCutOffAtTheDeadlineAndTheLockIsLetGo) {
  // Long enough to trickle for minutes at 2 KB/s.
  const std::string package = package_of({{"tessaryn", noise(300000)}});
  UpdaterService::Limits limits;
  limits.manifest.deadline = std::chrono::seconds(1);
  limits.package.deadline = std::chrono::seconds(1);
  auto service = updater_with(limits);
  publish("2.3.0", package);
  host_.publish_manifest(R"({"version":"2.3.0","platforms":{}})" + std::string(400000, ' '));
  host_.trickle(/*manifest_bytes=*/100, /*package_bytes=*/0);
  auto offer = service.check();
  ASSERT_FALSE(offer);
  EXPECT_EQ(offer.error(), "could not fetch " + host_.url("/latest.json") +
                               ": no complete answer within 1 s");

  publish("2.3.0", package);
  host_.trickle(/*manifest_bytes=*/0, /*package_bytes=*/100);
  ASSERT_TRUE(service.check());
  // A check asked for while the package trickles waits for the download's deadline only.
  std::expected<void, std::string> downloaded;
  std::thread download([&] { downloaded = service.download({}); });
  while (host_.package_requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  host_.trickle(0, 0);
  auto again = service.check();
  download.join();
  ASSERT_FALSE(downloaded);
  EXPECT_EQ(downloaded.error(), "could not fetch " + host_.url("/package.tar.gz") +
                                    ": no complete answer within 1 s");
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(again->has_value());
  expect_program_unchanged();
}

TEST_F(UpdaterServiceTest, APackageAnnouncedAboveTheCapIsRefusedBeforeItsBody) {
  const std::string package = package_of({{"tessaryn", noise(300000)}});
  UpdaterService::Limits limits;
  limits.package.max_bytes = 65536;
  struct Case {
    std::optional<std::uint64_t> manifest_size;
    std::string error;
    int requests;
  };
  const std::vector<Case> cases = {
      // The server's Content-Length is above the cap.
      {std::nullopt, host_.url("/package.tar.gz") + " is larger than 65536 bytes", 1},
      {package.size(), "the update was refused: the manifest announces a package of " +
                           std::to_string(package.size()) + " bytes, more than the 65536 allowed",
       0},
      // Above what the manifest announced, though under the cap.
      {1000, host_.url("/package.tar.gz") + " is larger than 1000 bytes", 1},
  };
  for (const Case& c : cases) {
    auto service = updater_with(limits);
    const int requests_before = host_.package_requests();
    host_.publish("2.3.0", package, signature(package), c.manifest_size);
    host_.trickle(0, /*package_bytes=*/1000);
    ASSERT_TRUE(service.check());
    std::uint64_t received = 0;
    bool started = false;
    auto downloaded = service.download(
        DownloadObserver{.started = [&](std::optional<std::uint64_t>) { started = true; },
                         .progress = [&](std::uint64_t chunk) { received += chunk; }});
    ASSERT_FALSE(downloaded) << c.error;
    EXPECT_EQ(downloaded.error(), c.error);
    EXPECT_EQ(received, 0u) << "nothing of the body is taken";
    EXPECT_FALSE(started);
    EXPECT_EQ(host_.package_requests() - requests_before, c.requests) << c.error;
  }
  expect_program_unchanged();
}

TEST_F(UpdaterServiceTest, ASignedPackageThatEscapesItsFolderOrLacksTheProgramIsNotInstalled) {
  for (const auto& files : std::vector<std::map<std::string, std::string>>{
           {{"tessaryn", "new"}, {"../outside", "escaped"}}, {{"readme.txt", "no program"}}}) {
    const std::string package = package_of(files);
    publish("2.3.0", package);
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
  publish("2.3.0", package);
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
  const std::string package =
      package_of({{"tessaryn", noise(300000)}, {"licenses/OFL.txt", "new licence"}});
  publish("2.3.0", package);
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
