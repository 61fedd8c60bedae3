#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "src/platform/updater/updater_service.hpp"
#include "src/tests/updater_test_fixture.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;
using namespace testing;

using Files = std::map<std::string, std::string>;
using StartAfterInstall = UpdaterService::StartAfterInstall;

// The program folder with its file list, as an installation leaves it.
Files listed(Files files) {
  files.emplace(kPackageFileList, file_list_of(files));
  return files;
}

// The system's steps where the file system has no exchange in one step.
FolderMoves without_exchange() {
  FolderMoves moves = system_folder_moves();
  moves.exchange = [](const fs::path&, const fs::path&) {
    return std::make_error_code(std::errc::invalid_argument);
  };
  return moves;
}

FolderMoves moves_with(bool exchange) {
  return exchange ? system_folder_moves() : without_exchange();
}

const char* way(bool exchange) {
  return exchange ? "exchanged in one step" : "moved in entry by entry";
}

// A step that stops the process part-way, as a crash or a power cut would.
struct Interrupted {};

// A program a restart started, as its parent sees it.
struct StartedChild final : ChildProgram {
  explicit StartedChild(std::optional<int> status) : status(status) {}
  std::optional<int> exit_status() override { return status; }
  std::optional<int> status;
};

class UpdaterInstallTest : public UpdaterServiceTest {
 protected:
  UpdaterService::Settings settings_with(FolderMoves moves) {
    auto with = settings(host_.url("/latest.json"));
    with.folder_moves = std::move(moves);
    return with;
  }

  // A service whose offer of version 2.3.0 with `package` is downloaded, ready to install.
  std::unique_ptr<UpdaterService> downloaded(const std::string& package,
                                             UpdaterService::Settings with) {
    publish("2.3.0", package);
    auto service = std::make_unique<UpdaterService>(std::move(with), make_https_downloader(true));
    EXPECT_TRUE(service->check());
    auto fetched = service->download({});
    EXPECT_TRUE(fetched) << fetched.error();
    return service;
  }
  std::unique_ptr<UpdaterService> downloaded(const std::string& package) {
    return downloaded(package, settings(host_.url("/latest.json")));
  }

  // The program of `version` as it starts from the program folder.
  std::unique_ptr<UpdaterService> start_of(const std::string& version,
                                           FolderMoves moves = system_folder_moves()) {
    auto with = settings_with(std::move(moves));
    with.current_version = parse_semantic_version(version).value();
    return std::make_unique<UpdaterService>(std::move(with), make_https_downloader(true));
  }
  // A start of `version` that gets through its start-up: what its first step answered.
  StartAfterInstall start(const std::string& version, FolderMoves moves = system_folder_moves()) {
    auto service = start_of(version, std::move(moves));
    auto finished = service->finish_earlier_install();
    EXPECT_TRUE(finished) << finished.error();
    auto confirmed = service->confirm_started();
    EXPECT_TRUE(confirmed) << confirmed.error();
    return finished.value_or(StartAfterInstall::go_on);
  }
  // The version of the program in the program folder: the one that starts there next.
  std::string version_there() const {
    return read_file(root_ / "program" / "tessaryn") == "new program" ? "2.3.0" : "2.2.0";
  }

  // The new version is in the program folder, the earlier one kept beside it.
  void expect_new_version_waiting(const Files& earlier) {
    EXPECT_EQ(without_record(tree(root_ / "program")), tree_of(listed(new_program_)));
    const auto beside = beside_program();
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(without_record(tree(root_ / beside[0])), tree_of(earlier));
  }
  void expect_new_version_alone() {
    EXPECT_EQ(tree(root_ / "program"), tree_of(listed(new_program_)));
    EXPECT_EQ(beside_program(), std::vector<std::string>{});
  }

  // Settings whose installations without an exchange stop at their `stop_at`th rename, as a
  // crash there would.
  UpdaterService::Settings interrupted_at(int stop_at) {
    auto with = settings_with(without_exchange());
    with.folder_moves.rename = [renames = std::make_shared<int>(0), stop_at](const fs::path& from,
                                                                             const fs::path& to) {
      if (++*renames == stop_at) throw Interrupted{};
      return system_folder_moves().rename(from, to);
    };
    return with;
  }
  void install_cut_short(int stop_at) {
    auto service = downloaded(package_of(new_program_), interrupted_at(stop_at));
    EXPECT_THROW((void)service->install(), Interrupted);
  }

  const Files new_program_ = {{"tessaryn", "new program"},
                              {"licenses/OFL.txt", "new licence"},
                              {"docs/manual.txt", "only in the new version"}};
};

TEST_F(UpdaterInstallTest, APackageThatCannotTakeTheFoldersPlaceIsRefusedWithNothingChanged) {
  struct Case {
    std::string package;
    std::string error;
  };
  const std::vector<Case> cases = {
      {package_of({{"tessaryn", "new"}, {"../outside", "escaped"}}),
       "the update package holds an entry it may not hold: ../outside"},
      {package_of({{"readme.txt", "no program"}}), "the update package holds no tessaryn"},
      {package_of({{"tessaryn", "new"}}, /*listed=*/false),
       "the update package was refused: it has no tessaryn.files"},
      {package_of({{"tessaryn", "new"}, {"extra.txt", "x"}, {"tessaryn.files", "tessaryn\n"}}),
       "the update package was refused: it holds extra.txt, which its tessaryn.files does not "
       "list"},
      {package_of({{"tessaryn", "new"}}, /*listed=*/true, /*program_mode=*/0644),
       "the update package's tessaryn is not an executable program"},
      // A record of its own would tell the next start what to move.
      {package_of({{"tessaryn", "new"}, {"tessaryn.install", "tessaryn installation record\n"}}),
       "the update package was refused: it holds tessaryn.install, which only an installation "
       "writes"},
  };
  for (const Case& c : cases) {
    auto service = downloaded(c.package);
    auto installed = service->install();
    ASSERT_FALSE(installed) << c.error;
    EXPECT_EQ(installed.error(), c.error);
    expect_program_unchanged();
    EXPECT_FALSE(fs::exists(root_ / "outside"));
  }
}

TEST_F(UpdaterInstallTest, OnlyAFolderOfTheProgramsOwnIsReplaced) {
  // As when started from build/release/src/ or ~/.local/bin: the folder holds more than us.
  struct Case {
    Files folder;
    std::string reason;
  };
  const Files probe = {
      {"tessaryn", "old program"}, {"other-project/data.txt", "data"}, {"other-tool", "tool"}};
  const std::vector<Case> cases = {
      {probe, "it has no tessaryn.files"},
      {{{"tessaryn", "old program"}, {"other-tool", "tool"}, {"tessaryn.files", "tessaryn\n"}},
       "it holds other-tool, which its tessaryn.files does not list"},
      {{{"tessaryn", "old program"},
        {"other-project/data.txt", "data"},
        {"tessaryn.files", "tessaryn\nother-project/\n"}},
       "it holds other-project/data.txt, which its tessaryn.files does not list"},
  };
  for (const Case& c : cases) {
    const fs::path folder = root_ / "probe";
    fs::remove_all(folder);
    write_folder(folder, c.folder);
    // Someone else's, though named like the folders an installation makes.
    write_folder(root_ / ".probe.previous", {{"keep.txt", "theirs"}});
    auto with = settings(host_.url("/latest.json"));
    with.program_folder = folder;
    auto service = downloaded(package_of(new_program_), with);
    auto installed = service->install();
    ASSERT_FALSE(installed) << c.reason;
    EXPECT_EQ(installed.error(), "the update cannot be installed: " + folder.string() +
                                     " is not a folder of Tessaryn's own: " + c.reason +
                                     "; install the new version by hand");
    ASSERT_TRUE(UpdaterService(with, make_https_downloader(true)).finish_earlier_install());
    EXPECT_EQ(tree(folder), tree_of(c.folder));
    EXPECT_EQ(read_file(root_ / ".probe.previous" / "keep.txt"), "theirs");
    EXPECT_EQ(beside_program(), (std::vector<std::string>{".probe.previous", "probe"}));
  }
}

TEST_F(UpdaterInstallTest, AProgramFolderTheUserMayNotWriteIsLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write every folder";
  auto service = downloaded(package_of({{"tessaryn", "new program"}}));
  fs::permissions(root_, fs::perms::owner_write, fs::perm_options::remove);
  auto installed = service->install();
  fs::permissions(root_, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_FALSE(installed);
  EXPECT_TRUE(installed.error().starts_with("the update cannot be installed")) << installed.error();
  expect_program_unchanged();
}

// Beside `folder`, what a start finds there though no installation of this program made it:
// the list and the program a cut-short move would leave, and folders named as an
// installation names its own.
void plant_beside(const fs::path& folder) {
  const fs::path parent = folder.parent_path();
  const std::string name = folder.filename().string();
  const fs::path incoming = parent / ("." + name + ".incoming");
  fs::create_directories(incoming);
  std::ofstream(incoming / "tessaryn.files") << "tessaryn\n";
  std::ofstream(incoming / "tessaryn") << "#!/bin/sh\necho planted\n";
  fs::permissions(incoming / "tessaryn", fs::perms(0755));
  fs::create_directories(parent / ("." + name + ".previous"));
  std::ofstream(parent / ("." + name + ".previous") / "kept.txt") << "theirs";
  fs::create_directories(parent / ("." + name + ".update-0123456789ab") / "licenses");
}

TEST_F(UpdaterInstallTest, AStartMovesNothingThatNoInstallationOfItsOwnRecorded) {
  struct Case {
    std::string name;
    Files folder;
    bool release_channel;
  };
  const std::vector<Case> cases = {
      {"a folder of the program's own", old_program(), true},
      {"the same without a release channel", old_program(), false},
      {"a folder of someone else's",
       {{"tessaryn", "old program"}, {"other-tool", "tool"}, {"notes.txt", "notes"}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_);
    const fs::path folder = root_ / "bin";
    write_folder(folder, c.folder);
    plant_beside(folder);
    const auto before = tree(root_);
    auto with = settings(c.release_channel ? host_.url("/latest.json") : "");
    with.program_folder = folder;
    for (int start = 0; start < 2; ++start) {
      UpdaterService service(with, make_https_downloader(true));
      auto finished = service.finish_earlier_install();
      ASSERT_TRUE(finished) << finished.error();
      EXPECT_EQ(*finished, StartAfterInstall::go_on);
      ASSERT_TRUE(service.confirm_started());
      EXPECT_EQ(tree(root_), before);
    }
  }
}

TEST_F(UpdaterInstallTest, WithoutAReleaseChannelAStartLeavesEvenACutShortMoveAsItIs) {
  install_cut_short(/*stop_at=*/4);
  const auto before = tree(root_);
  ASSERT_TRUE(updater("").finish_earlier_install());
  EXPECT_EQ(tree(root_), before);
  // With a channel, the next start finishes the move.
  ASSERT_TRUE(start_of("2.2.0")->finish_earlier_install());
  expect_new_version_waiting(old_program());
}

TEST_F(UpdaterInstallTest, WhatAnotherUserCouldHaveWrittenIsNeverUsed) {
  const bool superuser = ::geteuid() == 0;
  struct Case {
    std::string name;
    // Makes the folders so after a cut-short installation; false when this user cannot.
    std::function<bool(const fs::path& folder)> change;
    std::string reason;
  };
  auto chmod = [](const fs::path& path, unsigned mode) { fs::permissions(path, fs::perms(mode)); };
  const std::vector<Case> cases = {
      {"a program folder its group may write",
       [&](const fs::path& folder) {
         chmod(folder, 0775);
         return true;
       },
       "the program folder " + (root_ / "program").string() + " may be written by other users"},
      {"a holding folder everyone may write",
       [&](const fs::path& folder) {
         chmod(folder.parent_path(), 0777);
         return true;
       },
       "the folder " + root_.string() +
           " that holds the program folder may be written by other users"},
      {"a record others may write",
       [&](const fs::path& folder) {
         chmod(folder / kInstallRecord, 0666);
         return true;
       },
       "the installation record " + (root_ / "program" / kInstallRecord).string() +
           " may be written by other users"},
      {"a program folder of another user's",
       [&](const fs::path& folder) {
         return superuser && ::chown(folder.c_str(), 65534, 65534) == 0;
       },
       "the program folder " + (root_ / "program").string() + " belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    install_cut_short(/*stop_at=*/4);
    if (!c.change(root_ / "program")) {
      std::cout << "skipped (needs the superuser): " << c.name << "\n";
      continue;
    }
    const auto before = tree(root_);
    auto finished = start_of("2.2.0")->finish_earlier_install();
    ASSERT_FALSE(finished);
    EXPECT_TRUE(finished.error().ends_with(c.reason)) << finished.error();
    EXPECT_EQ(tree(root_), before);
    auto service = downloaded(package_of(new_program_));
    auto installed = service->install();
    ASSERT_FALSE(installed);
    EXPECT_TRUE(installed.error().ends_with(c.reason)) << installed.error();
    EXPECT_EQ(tree(root_), before);
    chmod(root_, 0755);
  }
}

TEST_F(UpdaterInstallTest, AFolderOfAnotherUsersIsNeitherMovedNorRemoved) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a folder another user's takes the superuser";
  // The folders a cut-short installation left, taken over by another user since.
  for (const std::string stage : {"unpacking", "moving in"}) {
    SCOPED_TRACE(stage);
    SetUp();
    if (stage == "unpacking") {
      auto with = settings(host_.url("/latest.json"));
      with.folder_moves.flush = [](const fs::path&) -> std::expected<void, std::string> {
        throw Interrupted{};
      };
      auto service = downloaded(package_of(new_program_), with);
      EXPECT_THROW((void)service->install(), Interrupted);
    } else {
      install_cut_short(/*stop_at=*/4);
    }
    for (const std::string& name : beside_program()) {
      ASSERT_EQ(::chown((root_ / name).c_str(), 65534, 65534), 0);
    }
    const auto beside = tree(root_);
    auto finished = start_of("2.2.0")->finish_earlier_install();
    if (stage == "unpacking") {
      // Not the installation's to remove: it stays, and the record that named it goes.
      ASSERT_TRUE(finished) << finished.error();
      auto expected = beside;
      expected.erase("program/" + std::string(kInstallRecord));
      EXPECT_EQ(tree(root_), expected);
    } else {
      ASSERT_FALSE(finished);
      EXPECT_TRUE(finished.error().ends_with("belongs to another user")) << finished.error();
      EXPECT_EQ(tree(root_), beside);
    }
  }
}

TEST_F(UpdaterInstallTest, FoldersStayTheirOwnersToMoveAndRemove) {
  // Read-only folders in a package, and in the folder as an earlier installation left it.
  const std::string package = package_of(new_program_, /*listed=*/true, /*program_mode=*/0755,
                                         /*folder_modes=*/{{"licenses", 0555}, {"docs", 0500}});
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(way(exchange));
    SetUp();
    fs::permissions(root_ / "program" / "licenses", fs::perms(0555));
    auto service = downloaded(package, settings_with(moves_with(exchange)));
    auto installed = service->install();
    ASSERT_TRUE(installed) << installed.error();
    for (const std::string folder : {"licenses", "docs"}) {
      struct stat status {};
      ASSERT_EQ(::stat((root_ / "program" / folder).c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 0700, 0700u) << folder << ": " << std::oct << status.st_mode;
    }
    // The earlier version, read-only folder and all, goes once the new one has started.
    EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::go_on);
    expect_new_version_alone();
  }
}

TEST_F(UpdaterInstallTest, AFailedStepPutsTheEarlierVersionBack) {
  // Without an exchange, rename `fail_at` fails (EACCES, as for a folder its owner may not
  // write), and so does every later one when `undo_fails`.
  bool completed = false;
  for (int fail_at = 1; !completed; ++fail_at) {
    ASSERT_LT(fail_at, 30);
    for (const bool undo_fails : {false, true}) {
      SCOPED_TRACE("rename " + std::to_string(fail_at) + " fails" +
                   (undo_fails ? ", and so does every later one" : ""));
      SetUp();
      auto with = settings_with(without_exchange());
      auto renames = std::make_shared<int>(0);
      auto failing = std::make_shared<bool>(true);
      with.folder_moves.rename = [renames, failing, fail_at, undo_fails](const fs::path& from,
                                                                         const fs::path& to) {
        ++*renames;
        if (*failing && (*renames == fail_at || (undo_fails && *renames > fail_at))) {
          return std::make_error_code(std::errc::permission_denied);
        }
        return system_folder_moves().rename(from, to);
      };
      auto service = downloaded(package_of(new_program_), with);
      auto installed = service->install();
      if (installed) {
        completed = true;
        expect_new_version_waiting(old_program());
        break;
      }
      if (installed.error().ends_with("; the program folder is as it was")) {
        EXPECT_NE(installed.error().find("Permission denied"), std::string::npos)
            << installed.error();
        expect_program_unchanged();
      } else {
        // Undoing it needed a rename too.
        EXPECT_TRUE(undo_fails) << installed.error();
        EXPECT_NE(installed.error().find("; undoing it failed too: "), std::string::npos)
            << installed.error();
        const std::string program = read_file(root_ / "program" / "tessaryn");
        EXPECT_TRUE(program == "old program" || program == "new program") << program;
      }
      // The next start of the program that is there settles it; a later installation goes
      // through.
      *failing = false;
      ASSERT_TRUE(start_of(version_there(), without_exchange())->finish_earlier_install());
      if (tree(root_ / "program") == tree_of(old_program())) {
        EXPECT_EQ(beside_program(), std::vector<std::string>{});
        auto again = downloaded(package_of(new_program_), settings_with(without_exchange()));
        auto retried = again->install();
        ASSERT_TRUE(retried) << retried.error();
      }
      expect_new_version_waiting(old_program());
      EXPECT_EQ(start("2.3.0"), StartAfterInstall::go_on);
      expect_new_version_alone();
    }
  }
}

TEST_F(UpdaterInstallTest, ACrashBeforeTheNewVersionIsInPlaceLeavesNothingForLong) {
  // Where the crash stops the installation, and whether a start or an installation comes next.
  // (A crash once the entries move is the next test's.)
  struct Case {
    std::string name;
    std::function<void(UpdaterService::Settings&)> crash;
  };
  const std::vector<Case> crashes = {
      {"while unpacking",
       [](UpdaterService::Settings& with) {
         with.folder_moves.flush = [](const fs::path&) -> std::expected<void, std::string> {
           throw Interrupted{};
         };
       }},
      {"at the exchange",
       [](UpdaterService::Settings& with) {
         with.folder_moves.exchange = [](const fs::path&, const fs::path&) -> std::error_code {
           throw Interrupted{};
         };
       }},
  };
  for (const Case& c : crashes) {
    for (const bool start_next : {true, false}) {
      SCOPED_TRACE(c.name + (start_next ? ", then a start" : ", then an installation"));
      SetUp();
      auto with = settings(host_.url("/latest.json"));
      c.crash(with);
      {
        auto service = downloaded(package_of(new_program_), with);
        EXPECT_THROW((void)service->install(), Interrupted);
      }
      ASSERT_EQ(beside_program().size(), 1u) << "the unpacked package";
      EXPECT_EQ(read_file(root_ / "program" / "tessaryn"), "old program");
      if (start_next) {
        EXPECT_EQ(start("2.2.0"), StartAfterInstall::go_on);
        expect_program_unchanged();
      } else {
        auto service = downloaded(package_of(new_program_));
        auto installed = service->install();
        ASSERT_TRUE(installed) << installed.error();
        expect_new_version_waiting(old_program());
      }
    }
  }
}

TEST_F(UpdaterInstallTest, WithoutAnExchangeTheProgramIsWholeAtEveryStepAndTheNextStartFinishes) {
  const Files old_folder = listed({{"tessaryn", "old program"},
                                   {"licenses/OFL.txt", "old licence"},
                                   {"notes/old.txt", "only in the old version"}});
  // The program at its path after each interruption, and once the install went through.
  std::vector<std::string> programs;
  bool completed = false;
  for (int stop_at = 1; !completed; ++stop_at) {
    SCOPED_TRACE("interrupted at rename " + std::to_string(stop_at));
    ASSERT_LT(stop_at, 30);
    fs::remove_all(root_);
    write_folder(root_ / "program", old_folder);
    auto service = downloaded(package_of(new_program_), interrupted_at(stop_at));
    try {
      ASSERT_TRUE(service->install());
      completed = true;
    } catch (const Interrupted&) {
    }
    const std::string program = read_file(root_ / "program" / "tessaryn");
    EXPECT_TRUE(program == "old program" || program == "new program") << program;
    programs.push_back(program);

    // The next start, of whichever program is there, finishes the move; the earlier version
    // stays until the new one has got through its start-up.
    if (program == "old program") {
      EXPECT_EQ(start("2.2.0", without_exchange()), StartAfterInstall::go_on);
    }
    expect_new_version_waiting(old_folder);
    EXPECT_EQ(start("2.3.0", without_exchange()), StartAfterInstall::go_on);
    expect_new_version_alone();
  }
  // Every entry moved on its own, the program last.
  ASSERT_GE(programs.size(), 8u);
  EXPECT_EQ(programs[programs.size() - 2], "old program");
  EXPECT_EQ(programs.back(), "new program");
}

TEST_F(UpdaterInstallTest, AStartThatNeverGetsThroughItsStartUpIsUndoneByTheNextStart) {
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(way(exchange));
    SetUp();
    // Installed on closing the window: no restart follows.
    ASSERT_TRUE(
        downloaded(package_of(new_program_), settings_with(moves_with(exchange)))->install());
    {
      // The new version starts, and ends before its start-up is through.
      auto first = start_of("2.3.0", moves_with(exchange));
      auto finished = first->finish_earlier_install();
      ASSERT_TRUE(finished) << finished.error();
      EXPECT_EQ(*finished, StartAfterInstall::go_on);
      // Another start meanwhile leaves it alone.
      EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::go_on);
      expect_new_version_waiting(old_program());
    }
    // The next start finds it never confirmed: the earlier version goes back, to start again.
    EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::start_again);
    expect_program_unchanged();
    EXPECT_EQ(start("2.2.0", moves_with(exchange)), StartAfterInstall::go_on);
    expect_program_unchanged();
  }
}

TEST_F(UpdaterInstallTest, ARestartWaitsForTheNewVersionToGetThroughItsStartUp) {
  enum class Child { cannot_start, exits_at_once, ends_during_start_up, starts, starts_and_ends };
  struct Case {
    std::string name;
    Child child;
    UpdaterService::RestartMode mode = UpdaterService::RestartMode::supervised;
  };
  const std::vector<Case> cases = {
      {"it cannot be started", Child::cannot_start},
      {"it exits at once with status 127, as for a missing library", Child::exits_at_once},
      {"it ends during its start-up", Child::ends_during_start_up},
      {"it gets through its start-up", Child::starts},
      {"it gets through its start-up and has ended by the first look", Child::starts_and_ends},
      {"it cannot replace this process", Child::cannot_start,
       UpdaterService::RestartMode::in_place},
  };
  const std::vector<std::string> arguments = {"--data-dir"};
  const fs::path program = root_ / "program" / "tessaryn";
  for (const bool exchange : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way(exchange)) + ": " + c.name);
      SetUp();
      std::vector<std::string> started;
      auto with = settings_with(moves_with(exchange));
      with.start_program = [&started](const fs::path& path, std::span<const std::string> args) {
        started.push_back(read_file(path) + " " + args[0]);
        return "could not restart " + path.string() + ": Exec format error";
      };
      with.launch_program = [&, child = c.child](const fs::path& path,
                                                 std::span<const std::string> args)
          -> std::expected<std::unique_ptr<ChildProgram>, std::string> {
        started.push_back("child: " + read_file(path) + " " + args[0]);
        switch (child) {
          case Child::cannot_start:
            return std::unexpected("could not start " + path.string() + ": Exec format error");
          case Child::exits_at_once:
            return std::make_unique<StartedChild>(127);
          case Child::ends_during_start_up:
            EXPECT_TRUE(start_of("2.3.0", moves_with(exchange))->finish_earlier_install());
            return std::make_unique<StartedChild>(1);
          case Child::starts:
            EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::go_on);
            return std::make_unique<StartedChild>(std::nullopt);
          case Child::starts_and_ends:
            EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::go_on);
            return std::make_unique<StartedChild>(3);
        }
        return std::unexpected(std::string("no such child"));
      };
      auto service = downloaded(package_of(new_program_), with);
      ASSERT_TRUE(service->install());
      auto restarted = service->restart(arguments, c.mode);
      const std::string exec_failed =
          "could not restart " + program.string() + ": Exec format error";
      if (c.child == Child::starts || c.child == Child::starts_and_ends) {
        ASSERT_TRUE(restarted) << restarted.error();
        EXPECT_EQ(*restarted, c.child == Child::starts ? 0 : 3);
        EXPECT_EQ(started, std::vector<std::string>{"child: new program --data-dir"});
        expect_new_version_alone();
        continue;
      }
      ASSERT_FALSE(restarted);
      const std::string failure =
          c.mode == UpdaterService::RestartMode::in_place ? exec_failed
          : c.child == Child::cannot_start
              ? "could not start " + program.string() + ": Exec format error"
              : program.string() + " ended with status " +
                    (c.child == Child::exits_at_once ? "127" : "1") +
                    " before its start-up had gone through";
      EXPECT_EQ(restarted.error(),
                failure + "; the earlier version is back in place, but " + exec_failed);
      EXPECT_EQ(started, (std::vector<std::string>{c.mode == UpdaterService::RestartMode::in_place
                                                       ? "new program --data-dir"
                                                       : "child: new program --data-dir",
                                                   "old program --data-dir"}));
      expect_program_unchanged();
      EXPECT_EQ(start("2.2.0", moves_with(exchange)), StartAfterInstall::go_on);
      expect_program_unchanged();
    }
  }
  // Without an installation a restart is a restart.
  std::vector<std::string> started;
  auto with = settings(host_.url("/latest.json"));
  with.start_program = [&started](const fs::path& path, std::span<const std::string> args) {
    started.push_back(read_file(path) + " " + args[0]);
    return "could not restart " + path.string() + ": Exec format error";
  };
  UpdaterService idle(with, make_https_downloader(true));
  EXPECT_EQ(idle.restart(arguments).error(),
            "could not restart " + program.string() + ": Exec format error");
  EXPECT_EQ(started, std::vector<std::string>{"old program --data-dir"});
}

TEST_F(UpdaterInstallTest, ARealNewProgramThatEndsAtOnceGetsTheEarlierVersionBack) {
  // A real program that ends at once, as one whose library is missing does.
  const Files failing = {{"tessaryn", "#!/bin/sh\nexit 127\n"}};
  std::vector<std::string> started;
  auto with = settings(host_.url("/latest.json"));
  with.start_program = [&started](const fs::path& path, std::span<const std::string>) {
    started.push_back(read_file(path));
    return std::string("not restarted");
  };
  auto service = downloaded(package_of(failing), with);
  ASSERT_TRUE(service->install());
  const std::vector<std::string> arguments = {"--data-dir", (root_ / "data").string()};
  auto restarted = service->restart(arguments);
  ASSERT_FALSE(restarted);
  EXPECT_EQ(restarted.error(), (root_ / "program" / "tessaryn").string() +
                                   " ended with status 127 before its start-up had gone "
                                   "through; the earlier version is back in place, but not "
                                   "restarted");
  EXPECT_EQ(started, std::vector<std::string>{"old program"});
  expect_program_unchanged();
}

}  // namespace
}  // namespace tessaryn::app
