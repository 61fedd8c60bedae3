/*
 * Drives the updater service through its whole life against a local test host that serves a
 * manifest and a signed package, and against a program folder on disk. The path runs from check,
 * which leaves an offer, to download, which fetches and verifies the package, to install, which
 * replaces the program folder; a service created afterwards then confirms the start and the old
 * folder goes. The refusal tests mostly match the full error text, so a refusal for another reason
 * does not pass, and then check that the program folder is as it was. The last test sends the same
 * steps through the page bridge and reads the scripts that come back.
 */
#include "src/platform/updater/updater_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "json/src/parser.hpp"
#include "src/platform/updater/updater_shell_services.hpp"
#include "src/tests/updater_test_fixture.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// A check has three outcomes: an error, success with an empty optional, and success with an offer.
// These versions must give the second, so the result is tested once for success and once for
// emptiness.
TEST_F(UpdaterServiceTest, NoUpdateWhenTheManifestOffersThisVersionOrAnOlderOne) {
  auto service = updater(host_.url("/latest.json"));
  // The last entry covers pre-release ordering: 2.2.0-rc.1 comes before 2.2.0, so it counts as
  // older although its three numbers are equal.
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
  // The same map builds the package and later the expected folder, so the comparison covers both
  // contents and the set of files.
  const std::map<std::string, std::string> new_program = {{"tessaryn", "new program"},
                                                          {"licenses/OFL.txt", "new licence"}};
  const std::string package = package_of(new_program);
  publish("2.3.0", package);
  auto service = updater(host_.url("/latest.json"));

  auto offer = service.check();
  ASSERT_TRUE(offer) << offer.error();
  ASSERT_TRUE(offer->has_value());
  EXPECT_EQ((*offer)->version_text, "2.3.0");
  EXPECT_EQ((*offer)->notes, "Faster rosters.\n");
  EXPECT_EQ((*offer)->date, "2026-12-01T09:00:00Z");

  // Starts empty, and an empty optional never equals a size, so the comparison with package.size()
  // also fails if the started callback is not called or is given no length.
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
  // An installed folder holds the packaged files plus the list of them under kPackageFileList, so
  // that entry is added before comparing. The record is filtered out here because it is still
  // present until the start is confirmed; the last comparison of this test uses the unfiltered
  // tree.
  auto expected = new_program;
  expected.emplace(kPackageFileList, file_list_of(new_program));
  EXPECT_EQ(without_record(tree(root_ / "program")), tree_of(expected));
  EXPECT_NE(fs::status(root_ / "program" / "tessaryn").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  // The old folder stays until the new program has got through its start-up.
  const auto beside = beside_program();
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_EQ(without_record(tree(root_ / beside[0])), tree_of(old_program()));
  // Stands in for the new program's first run: a separate service with fresh settings and version
  // 2.3.0, which has neither the offer nor the download of the first one in memory. Finishing the
  // earlier install must still leave the old folder in place, and only confirming the start
  // removes it.
  auto new_version = settings(host_.url("/latest.json"));
  new_version.current_version = parse_semantic_version("2.3.0").value();
  UpdaterService started(new_version, make_https_downloader(true));
  ASSERT_TRUE(started.finish_earlier_install());
  EXPECT_EQ(beside_program().size(), 1u);
  ASSERT_TRUE(started.confirm_started());
  EXPECT_EQ(beside_program(), std::vector<std::string>{});
  EXPECT_EQ(tree(root_ / "program"), tree_of(expected));
}

TEST_F(UpdaterServiceTest, APackageThatFailsItsSignatureIsRefusedWithNothingChanged) {
  const std::string package = package_of({{"tessaryn", "evil program"}});
  TestSigningKey stranger;
  // Differs from the signed package by one added character in the program, so the signature served
  // with it belongs to other bytes.
  const std::string tampered = package_of({{"tessaryn", "evil program!"}});
  struct Case {
    std::string served;
    std::string signature;
    std::string reason;
  };
  // Each case breaks one thing. The first keeps the right key but changes the bytes; the second
  // keeps the bytes and a correct trusted comment but signs with a key the updater does not hold.
  const std::vector<Case> cases = {
      {tampered, signature(package),
       "the update was refused: the package's signature does not verify"},
      {package, stranger.signature_file(package, true, release_comment("2.3.0")),
       "the update was refused: the package was signed with another key"},
  };
  for (const Case& c : cases) {
    host_.publish("2.3.0", c.served, c.signature);
    // A new service for each case, so no offer or download can carry over from the one before.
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
  // The same bytes, signed with the accepted key, are used in every case, so the trusted comment
  // alone decides whether the package is kept.
  const std::string package = package_of({{"tessaryn", "genuine but not what is offered"}});
  struct Case {
    std::string offered;
    std::string trusted_comment;
    std::string reason;
  };
  // The replay case offers 9.9.9 with a signature made for 2.1.0: the manifest's version is not
  // covered by the package signature, so the two have to be compared. The repeated "version:" is
  // refused outright, because a reader that took the last value would see 9.9.9 and accept it. A
  // leading "v" is invalid here although the manifest may carry one.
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
      {"9.9.9", "version:2.1.0 platform:" + std::string(update_platform_key()) + " version:9.9.9",
       "the package signature's trusted comment names \"version:\" twice"},
      {"2.3.0", "version:v2.3.0 platform:" + std::string(update_platform_key()),
       "the package signature's trusted comment has an invalid version \"v2.3.0\""},
  };
  for (const Case& c : cases) {
    host_.publish(c.offered, package, signer_.signature_file(package, true, c.trusted_comment));
    auto service = updater(host_.url("/latest.json"));
    auto offer = service.check();
    // Checks both layers: that the check succeeded and that it holds an offer. Without an offer
    // the download would fail for an unrelated reason.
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
  // These fail at different depths: text that does not parse, an object without the needed fields,
  // a manifest with no entry for this platform, and a version whose numeric pre-release part has a
  // leading zero, which semantic versioning forbids.
  const std::vector<std::string> failing_manifests = {
      "not json", "{}", R"({"version":"2.4.0","platforms":{"elsewhere":{}}})",
      R"({"version":"2.4.0-rc.01","platforms":{}})"};
  for (const std::string& failing : failing_manifests) {
    // Runs each manifest from both states, with only an offer held and with a verified package
    // held as well, since a failed check has to clear both.
    for (const bool downloaded_first : {false, true}) {
      // Puts the good manifest back, because the previous round left a failing one on the host.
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
  // Short, but long enough for a loaded machine to fetch what does not trickle.
  limits.manifest.deadline = std::chrono::seconds(3);
  limits.package.deadline = std::chrono::seconds(3);
  auto service = updater_with(limits);
  publish("2.3.0", package);
  // The padding is whitespace, which JSON allows after a value, so it lengthens the answer without
  // making the text malformed.
  host_.publish_manifest(R"({"version":"2.3.0","platforms":{}})" + std::string(400000, ' '));
  host_.trickle(/*manifest_bytes=*/100, /*package_bytes=*/0);
  auto offer = service.check();
  ASSERT_FALSE(offer);
  EXPECT_EQ(offer.error(),
            "could not fetch " + host_.url("/latest.json") + ": no complete answer within 3 s");

  // Replaces the padded manifest, so the next check can succeed on the same service after its
  // earlier failure.
  publish("2.3.0", package);
  host_.trickle(/*manifest_bytes=*/0, /*package_bytes=*/100);
  ASSERT_TRUE(service.check());
  // A check asked for while the package trickles waits for the download's deadline only.
  std::expected<void, std::string> downloaded;
  // The result is written on the other thread and read here only after the join, which orders the
  // two accesses. The loop below waits for the host to see the package request, so the check is
  // made while the download is under way; the count starts at zero because this test has
  // downloaded nothing before.
  std::thread download([&] { downloaded = service.download({}); });
  while (host_.package_requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  host_.trickle(0, 0);
  auto again = service.check();
  // Joined before any assertion that can leave the test, since destroying a thread that is still
  // joinable ends the process.
  download.join();
  ASSERT_FALSE(downloaded);
  EXPECT_EQ(downloaded.error(),
            "could not fetch " + host_.url("/package.tar.gz") + ": no complete answer within 3 s");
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
  // The request count tells where the refusal happens: 0 means the manifest alone was enough, 1
  // means the host was asked and the answer's length was refused. With 1000 announced and 65536
  // allowed, the error names 1000, so the smaller of the two is the limit in force.
  const std::vector<Case> cases = {
      // The server's Content-Length is above the cap.
      {std::nullopt, host_.url("/package.tar.gz") + " is larger than 65536 bytes", 1},
      {package.size(),
       "the update was refused: the manifest announces a package of " +
           std::to_string(package.size()) + " bytes, more than the 65536 allowed",
       0},
      // Above what the manifest announced, though under the cap.
      {1000, host_.url("/package.tar.gz") + " is larger than 1000 bytes", 1},
      // No package at all, which the downloader would take for no limit.
      {0, "the update was refused: the manifest announces an empty package", 0},
  };
  for (const Case& c : cases) {
    auto service = updater_with(limits);
    // The host and its counter are shared by all the cases, so each one compares the difference
    // and not the total.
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
    // The size is judged before the observer hears anything, so a caller does not show a download
    // as started and then see it refused for its length.
    EXPECT_FALSE(started);
    EXPECT_EQ(host_.package_requests() - requests_before, c.requests) << c.error;
  }
  expect_program_unchanged();
}

TEST_F(UpdaterServiceTest, AFolderAnInstallationWouldRefuseIsRefusedBeforeTheDownload) {
  // As when started from /usr/local/bin: the folder holds more than the program's own files.
  std::ofstream(root_ / "program" / "other-tool") << "tool";
  const std::string package = package_of({{"tessaryn", "new program"}});
  publish("2.3.0", package);
  auto service = updater(host_.url("/latest.json"));
  ASSERT_TRUE(service.check());
  // The second attempt must give the same error and not "no update is on offer": this refusal
  // keeps the offer, so the user can clear the folder and try again without another check.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto downloaded = service.download({});
    ASSERT_FALSE(downloaded);
    EXPECT_EQ(downloaded.error(),
              "the update cannot be installed: " + (root_ / "program").string() +
                  " is not a folder of Tessaryn's own: it holds other-tool, "
                  "which its tessaryn.files does not list; install the new "
                  "version by hand");
  }
  EXPECT_EQ(host_.package_requests(), 0);
}

TEST_F(UpdaterServiceTest, ChecksFailWithAClearErrorWithoutAReachableHttpsEndpoint) {
  host_.publish("2.3.0", "", "");
  struct Case {
    std::string endpoint;
    bool loopback_http;
    std::string starts_with;
  };
  // The flag permits plain HTTP for loopback addresses only: example.com is refused with it set,
  // and the local host is refused without it. Port 1 on loopback passes that rule and then fails
  // to connect.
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
    // Only the start is compared, because the rest of a fetch error can depend on the system and
    // on how the connection failed.
    EXPECT_TRUE(offer.error().starts_with(c.starts_with)) << offer.error();
    EXPECT_FALSE(service.download({}));
  }
  expect_program_unchanged();
}

// The page's scripts: the JSON the shell handed to `window.__tessaryn.NAME(N, ...)`.
std::vector<std::pair<std::string, std::string>> page_calls(const std::vector<std::string>& page) {
  std::vector<std::pair<std::string, std::string>> calls;
  constexpr std::string_view kPrefix = "window.__tessaryn&&window.__tessaryn.";
  for (const std::string& script : page) {
    // The first parenthesis ends the function name, so parentheses inside the arguments do no
    // harm. For a script ending in "resolve(2,null);" this gives "resolve" and "2,null": the 3
    // taken off the length stands for the opening parenthesis and the closing ");". Scripts are
    // expected to begin with the prefix, which is not checked.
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
  // The wake-up callback does nothing, as there is no main loop here and the test drains the queue
  // itself.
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
  // Handles one message from start to end: forget earlier scripts, hand the message over, wait for
  // the background work, then run what it queued for the page on this thread. Draining before the
  // runtime is idle could miss late events. A failed assertion in here leaves only the lambda, not
  // the test.
  auto run = [&](std::string_view message) {
    page.clear();
    bridge.receive(SendingFrame{.main_frame = true, .uri = "tessaryn://app/settings"}, message);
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
            R"("date":"2026-12-01T09:00:00Z","failedStart":null})");

  run(R"({"id":2,"cmd":"shell:updater_download_and_install","args":{"onEvent":{"channel":7}}})");
  const auto calls = page_calls(page);
  // The least possible is Started, one Progress, Finished and the resolve that answers the
  // command.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.back(), (std::pair<std::string, std::string>{"resolve", "2,null"}));
  EXPECT_EQ(calls[calls.size() - 2],
            (std::pair<std::string, std::string>{"message", R"(7,{"event":"Finished"})"}));
  EXPECT_EQ(calls[0].second, R"(7,{"event":"Started","data":{"contentLength":)" +
                                 std::to_string(package.size()) + "}}");
  std::uint64_t received = 0;
  // Skips Started at the front and Finished and the resolve at the back; with 6 calls it visits 1,
  // 2 and 3. Adding 2 to the index avoids subtracting from an unsigned size.
  for (std::size_t i = 1; i + 2 < calls.size(); ++i) {
    ASSERT_EQ(calls[i].first, "message");
    ASSERT_TRUE(calls[i].second.starts_with("7,"));
    // Removes "7,", the channel number the page passed as onEvent, leaving the event's JSON.
    auto event = json::parse(std::string_view(calls[i].second).substr(2));
    ASSERT_TRUE(event) << calls[i].second;
    EXPECT_EQ(event->find("event")->as_string(), "Progress");
    received += event->find("data")->find("chunkLength")->as_unsigned();
  }
  EXPECT_EQ(received, package.size());
  EXPECT_EQ(read_file(root_ / "program" / "licenses" / "OFL.txt"), "new licence");

  // The combined command has already used up its download, so a separate install finds nothing to
  // install and the promise is rejected with the service's own error as a JSON string.
  run(R"({"id":3,"cmd":"shell:updater_install","args":{}})");
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(
      page[0],
      R"(window.__tessaryn&&window.__tessaryn.reject(3,"no update has been downloaded; download it first");)");
}

}  // namespace
}  // namespace tessaryn::app
