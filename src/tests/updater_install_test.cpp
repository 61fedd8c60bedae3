/*
 * Drives UpdaterService on real folders under root_: a package is published, downloaded and
 * installed, and new service objects then play the later starts of the program. An installation
 * puts the new version at the program path, keeps the earlier one beside it and leaves a record in
 * the program folder. A start first calls finish_earlier_install, which acts on that record, and
 * then confirm_started, which lets the earlier version go; a start that ends between the two makes
 * the next one put the earlier version back. File system steps and program launches go through
 * functions in Settings, so a test can fail or stop them at a chosen point.
 */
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
  // The list is made before its own entry goes in. emplace keeps an entry that is already there,
  // so files that bring their own list keep it.
  files.emplace(kPackageFileList, file_list_of(files));
  return files;
}

// The system's steps where the file system has no exchange in one step.
FolderMoves without_exchange() {
  // Rename and flush stay the system's own; just the exchange is replaced, which sends the service
  // on to moving entry by entry.
  FolderMoves moves = system_folder_moves();
  moves.exchange = [](const fs::path&, const fs::path&) {
    // EINVAL is what Linux answers when a file system does not support the exchange flag of
    // renameat2.
    return std::make_error_code(std::errc::invalid_argument);
  };
  return moves;
}

// Lets a test run its whole story once for each way of putting the new version in place, since the
// two leave different states behind when they are cut short.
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
  // An empty status means the child still runs; a number means it has ended with that status.
  explicit StartedChild(std::optional<int> status) : status(status) {}
  std::optional<int> exit_status() override { return status; }
  // Keeps the status it answers with, so that a later exit_status agrees. 143 is 128 + 15, the
  // usual way to tell an end by SIGTERM.
  int stop(std::chrono::milliseconds) override { return *(status = 143); }
  std::optional<int> status;
};

// downloaded() plays the running program that installs, start_of() and start() the processes that
// come after it. A later start is a new service on the same folders, so it learns of the
// installation from the record on disk. The expect_ helpers name the states a test can end in: the
// new version waiting for its confirmation, the new version alone, or the earlier one back with a
// failure on record.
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
    // The offer has to be published before check() asks for it, and check() has to find it before
    // download() has anything to fetch. The helpers use EXPECT here because ASSERT cannot be used
    // in a function that returns a value.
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
  // Why an installation of version 2.3.0 with `package` fails, in its download or after it
  // (empty when it goes through).
  std::string installation_error(const std::string& package, UpdaterService::Settings with) {
    publish("2.3.0", package);
    UpdaterService service(std::move(with), make_https_downloader(true));
    EXPECT_TRUE(service.check());
    // A refusal may come as early as the download; the callers care about the reason, not the step
    // that gave it.
    if (auto fetched = service.download({}); !fetched) return fetched.error();
    auto installed = service.install();
    return installed ? "" : installed.error();
  }

  // The program of `version` as it starts from the program folder.
  std::unique_ptr<UpdaterService> start_of(const std::string& version,
                                           FolderMoves moves = system_folder_moves()) {
    // Hands the service back before any step of its start-up, so that a test can call
    // finish_earlier_install alone and drop the service, as a program that ends during its
    // start-up would. The version is set here by hand: nothing in the program folder is run to
    // find it.
    auto with = settings_with(std::move(moves));
    with.current_version = parse_semantic_version(version).value();
    return std::make_unique<UpdaterService>(std::move(with), make_https_downloader(true));
  }
  // A start of `version` that gets through its start-up: what its first step answered.
  StartAfterInstall start(const std::string& version, FolderMoves moves = system_folder_moves()) {
    // The two steps of a start-up in their order. confirm_started also runs when the first step
    // answered start_again, so that answer must leave nothing a confirmation could spoil.
    auto service = start_of(version, std::move(moves));
    auto finished = service->finish_earlier_install();
    EXPECT_TRUE(finished) << finished.error();
    auto confirmed = service->confirm_started();
    EXPECT_TRUE(confirmed) << confirmed.error();
    // go_on stands in when the first step failed; the EXPECT above has already reported that, and
    // value() would throw instead.
    return finished.value_or(StartAfterInstall::go_on);
  }
  // The version of the program in the program folder: the one that starts there next.
  std::string version_there() const {
    // Tells the versions apart by the text in the program file, so it fits tests that install
    // new_program_. Any other text, such as a script of a test's own, counts as 2.2.0.
    return read_file(root_ / "program" / "tessaryn") == "new program" ? "2.3.0" : "2.2.0";
  }

  // The new version is in the program folder, the earlier one kept beside it.
  void expect_new_version_waiting(const Files& earlier) {
    // The record is still in the program folder at this point and is set aside for the comparison;
    // its content is not checked here.
    EXPECT_EQ(without_record(tree(root_ / "program")), tree_of(listed(new_program_)));
    const auto beside = beside_program();
    // Stops before beside[0] is read from an empty list. It leaves this helper, not the test that
    // called it.
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(without_record(tree(root_ / beside[0])), tree_of(earlier));
  }
  // Compares the whole folder, record included: once the new version is confirmed, the record must
  // be gone along with the earlier version.
  void expect_new_version_alone() {
    EXPECT_EQ(tree(root_ / "program"), tree_of(listed(new_program_)));
    EXPECT_EQ(beside_program(), std::vector<std::string>{});
  }
  // The earlier version is back alone, with the record that tells its next start why.
  void expect_earlier_version_back(const std::string& failure) {
    EXPECT_EQ(without_record(tree(root_ / "program")), tree_of(old_program()));
    EXPECT_EQ(beside_program(), std::vector<std::string>{});
    auto record = read_install_record(root_ / "program");
    // There are two ways to have no record: reading it failed, which is the outer error, or there
    // is none, which is the empty optional inside.
    ASSERT_TRUE(record && *record) << (record ? "no record" : record.error());
    EXPECT_EQ((*record)->stage, InstallRecord::Stage::failed);
    EXPECT_EQ((*record)->failure, failure);
  }

  // Settings whose installations without an exchange stop at their `stop_at`th rename, as a
  // crash there would.
  UpdaterService::Settings interrupted_at(int stop_at) {
    auto with = settings_with(without_exchange());
    // The count sits behind a shared pointer because Settings and the functions in it are copied
    // on their way into a service; all copies then count together.
    with.folder_moves.rename = [renames = std::make_shared<int>(0), stop_at](const fs::path& from,
                                                                             const fs::path& to) {
      // Throws before the rename is done: with stop_at 4, three renames have happened and the
      // fourth has not.
      if (++*renames == stop_at) throw Interrupted{};
      return system_folder_moves().rename(from, to);
    };
    return with;
  }
  // The exception leaves install() without any of its error handling for a failed step, and the
  // service goes away at the end of this function. What stays is the state on disk that a killed
  // process would leave. The check also fails when the installation needs fewer than stop_at
  // renames, so the number cannot quietly become too large.
  void install_cut_short(int stop_at) {
    auto service = downloaded(package_of(new_program_), interrupted_at(stop_at));
    EXPECT_THROW((void)service->install(), Interrupted);
  }

  // One file at the top, one in a folder both versions have, and one in a folder that is new, so a
  // move has to replace entries as well as add them.
  const Files new_program_ = {{"tessaryn", "new program"},
                              {"licenses/OFL.txt", "new licence"},
                              {"docs/manual.txt", "only in the new version"}};
};

TEST_F(UpdaterInstallTest, APackageThatCannotTakeTheFoldersPlaceIsRefusedWithNothingChanged) {
  struct Case {
    std::string package;
    std::string error;
  };
  // The downloads go through; it is install() that refuses these packages. The third lists
  // licenses/OFL.txt without having even the folder, so the message names licenses, the first part
  // of the path that is missing. The extra.txt case is the reverse: a file is there that the list
  // does not name.
  const std::vector<Case> cases = {
      {package_of({{"tessaryn", "new"}, {"../outside", "escaped"}}),
       "the update package holds an entry it may not hold: ../outside"},
      {package_of({{"readme.txt", "no program"}}),
       "the update package was refused: it holds no tessaryn"},
      {package_of({{"tessaryn", "new"}, {"tessaryn.files", "tessaryn\nlicenses/OFL.txt\n"}}),
       "the update package was refused: it lacks licenses, which its tessaryn.files lists"},
      {package_of({{"tessaryn", "new"}}, /*listed=*/false),
       "the update package was refused: it has no tessaryn.files"},
      {package_of({{"tessaryn", "new"}, {"extra.txt", "x"}, {"tessaryn.files", "tessaryn\n"}}),
       "the update package was refused: it holds extra.txt, which its tessaryn.files does not "
       "list"},
      {package_of({{"tessaryn", "new"}}, /*listed=*/true, /*program_mode=*/0644),
       "the update package was refused: it has a tessaryn that is not an executable program"},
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
    // Where "../outside" would end up if it were unpacked from a folder beside the program folder.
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
  // In the last case the list names the folder other-project/ but not the file in it. Naming a
  // folder does not cover what it holds, so data.txt still counts as someone else's.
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
    // The settings are passed by copy, so the start below works on the same probe folder with the
    // same settings.
    EXPECT_EQ(installation_error(package_of(new_program_), with),
              "the update cannot be installed: " + folder.string() +
                  " is not a folder of Tessaryn's own: " + c.reason +
                  "; install the new version by hand");
    // A start after the refusal must find nothing to do: the refused installation left no record
    // that could name a folder to move or remove.
    ASSERT_TRUE(UpdaterService(with, make_https_downloader(true)).finish_earlier_install());
    EXPECT_EQ(tree(folder), tree_of(c.folder));
    EXPECT_EQ(read_file(root_ / ".probe.previous" / "keep.txt"), "theirs");
    // The folder under test shows up here too, since it is not the one named program. Nothing else
    // may be there, such as an unpacked package left behind by the refusal.
    EXPECT_EQ(beside_program(), (std::vector<std::string>{".probe.previous", "probe"}));
  }
}

TEST_F(UpdaterInstallTest, AProgramFolderTheUserMayNotWriteIsLeftAlone) {
  // Permission bits do not hold the superuser back, so the installation would simply go through.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write every folder";
  auto service = downloaded(package_of({{"tessaryn", "new program"}}));
  // Taking write access from the holding folder is enough: new entries and renames beside the
  // program folder need it. It is taken after the download and given back before the first check,
  // so that a failed check does not leave a folder that cannot be cleared.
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
  // A list and an executable program that match each other, so the folder would pass for a whole
  // version if a start went by its content.
  std::ofstream(incoming / "tessaryn.files") << "tessaryn\n";
  std::ofstream(incoming / "tessaryn") << "#!/bin/sh\necho planted\n";
  fs::permissions(incoming / "tessaryn", fs::perms(0755));
  fs::create_directories(parent / ("." + name + ".previous"));
  std::ofstream(parent / ("." + name + ".previous") / "kept.txt") << "theirs";
  // This name has the very form a record uses for a folder of an installation. With no record to
  // name it, the form alone must not be enough for a start to touch it.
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
    // Clears everything, the fixture's own program folder included, so that the snapshot below
    // holds just this case's folder and what is planted beside it.
    fs::remove_all(root_);
    const fs::path folder = root_ / "bin";
    write_folder(folder, c.folder);
    plant_beside(folder);
    const auto before = tree(root_);
    auto with = settings(c.release_channel ? host_.url("/latest.json") : "");
    with.program_folder = folder;
    // Runs twice because the first start could leave something that the next one would act on.
    for (int start = 0; start < 2; ++start) {
      UpdaterService service(with, make_https_downloader(true));
      auto finished = service.finish_earlier_install();
      ASSERT_TRUE(finished) << finished.error();
      EXPECT_EQ(*finished, StartAfterInstall::go_on);
      // Confirming with no installation behind it must succeed and write nothing.
      ASSERT_TRUE(service.confirm_started());
      EXPECT_EQ(tree(root_), before);
    }
  }
}

// The same half-done move is met twice. The start without a release channel reports success but
// changes nothing, and because the record and both folders are still as they were, the start with
// a channel can finish from them.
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
  // Takes an octal mode, as the shell command does.
  auto chmod = [](const fs::path& path, unsigned mode) { fs::permissions(path, fs::perms(mode)); };
  // Each change hits something a start relies on: the program folder, the folder that holds it, or
  // the record. A record says which folders to move, so it counts for nothing if another user
  // could have written it or swapped the folders it names.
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
         // chown is tried just by the superuser, who may give a folder away; for others the answer
         // is false and the case is skipped.
         return superuser && ::chown(folder.c_str(), 65534, 65534) == 0;
       },
       "the program folder " + (root_ / "program").string() + " belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest calls SetUp once per test, so it is called by hand here to give each case a new
    // program folder. Other tests below do the same in their loops.
    SetUp();
    install_cut_short(/*stop_at=*/4);
    if (!c.change(root_ / "program")) {
      std::cout << "skipped (needs the superuser): " << c.name << "\n";
      continue;
    }
    // Taken after the change, so it holds the cut-short move; the refused start and the refused
    // installation both have to leave it exactly so.
    const auto before = tree(root_);
    auto finished = start_of("2.2.0")->finish_earlier_install();
    ASSERT_FALSE(finished);
    EXPECT_TRUE(finished.error().starts_with("the installation record in " +
                                             (root_ / "program").string() + " is not used: "))
        << finished.error();
    EXPECT_TRUE(finished.error().ends_with(c.reason)) << finished.error();
    EXPECT_EQ(tree(root_), before);
    // An installation must refuse for the same reason rather than write over a record it does not
    // use. The reason is searched for anywhere in the message, because the installation puts its
    // own words around it.
    const std::string refused =
        installation_error(package_of(new_program_), settings(host_.url("/latest.json")));
    EXPECT_NE(refused.find(c.reason), std::string::npos) << refused;
    EXPECT_EQ(tree(root_), before);
    // Undoes the 0777 of the holding folder case, so that the mode does not carry over into the
    // next one.
    chmod(root_, 0755);
  }
}

TEST_F(UpdaterInstallTest, ARecordThatCannotBeReadNamesItsRemedy) {
  const fs::path record = root_ / "program" / kInstallRecord;
  std::ofstream(record) << "not a record\n";
  // The unreadable record is part of this snapshot: neither the start nor the installation may
  // clear it away on its own, since it might belong to a move that is still unfinished.
  const auto before = tree(root_);
  auto finished = start_of("2.2.0")->finish_earlier_install();
  ASSERT_FALSE(finished);
  EXPECT_EQ(finished.error(), "the installation record in " + (root_ / "program").string() +
                                  " is not used: the installation record is not valid: it has "
                                  "no header line (" +
                                  record.string() + ")");
  auto service = downloaded(package_of(new_program_));
  auto installed = service->install();
  ASSERT_FALSE(installed);
  // The installation repeats the start's message word for word and adds the remedy, so both lead
  // the user to the same file.
  EXPECT_TRUE(installed.error().starts_with("the update cannot be installed: " + finished.error()))
      << installed.error();
  EXPECT_TRUE(installed.error().ends_with("; once no other Tessaryn runs from there, remove " +
                                          record.string() + " and try again"))
      << installed.error();
  EXPECT_EQ(tree(root_), before);
  // The remedy works.
  fs::remove(record);
  // The same service tries again without a new download: a refused installation keeps the
  // downloaded package.
  auto retried = service->install();
  ASSERT_TRUE(retried) << retried.error();
  expect_new_version_waiting(old_program());
}

TEST_F(UpdaterInstallTest, AFolderOfAnotherUsersIsNeitherMovedNorRemoved) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a folder another user's takes the superuser";
  // The folders a cut-short installation left, taken over by another user since.
  for (const std::string stage : {"unpacking", "moving in"}) {
    SCOPED_TRACE(stage);
    SetUp();
    if (stage == "unpacking") {
      auto with = settings(host_.url("/latest.json"));
      // Stops the installation once the package is unpacked and before anything of the program has
      // moved.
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
    // Taken after the change of owner, so a start that took the folders back would show up as
    // well.
    const auto beside = tree(root_);
    auto finished = start_of("2.2.0")->finish_earlier_install();
    // After unpacking, the program is still whole without the other folder, so the start can drop
    // the record and go on. In the middle of a move the folder holds entries the program needs, so
    // the start has to fail and keep the record for a later try.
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
    // Renaming a folder into another parent needs write access to the folder itself, and removing
    // what it holds needs it too. A mode of 0555 would block both for its owner, though not for
    // the superuser.
    fs::permissions(root_ / "program" / "licenses", fs::perms(0555));
    auto service = downloaded(package, settings_with(moves_with(exchange)));
    auto installed = service->install();
    ASSERT_TRUE(installed) << installed.error();
    for (const std::string folder : {"licenses", "docs"}) {
      struct stat status {};
      ASSERT_EQ(::stat((root_ / "program" / folder).c_str(), &status), 0);
      // The owner's three bits must all be set, whatever the package says: licenses comes with
      // 0555, and 0555 & 0700 is 0500, which would fail here. Without them the next update could
      // not move or remove the folder.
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
  // Fails rename 1, then rename 2 and so on, until fail_at is larger than the number of renames an
  // installation needs and it goes through. This covers each step without the test knowing how
  // many there are.
  for (int fail_at = 1; !completed; ++fail_at) {
    // Ends the loop should the installation fail for a reason that has nothing to do with the
    // chosen rename.
    ASSERT_LT(fail_at, 30);
    for (const bool undo_fails : {false, true}) {
      SCOPED_TRACE("rename " + std::to_string(fail_at) + " fails" +
                   (undo_fails ? ", and so does every later one" : ""));
      SetUp();
      // A read-only folder of the earlier version moves too.
      fs::permissions(root_ / "program" / "licenses", fs::perms(0555));
      auto with = settings_with(without_exchange());
      auto renames = std::make_shared<int>(0);
      // Shared with the copy of the function inside the service, so that the test can let renames
      // work again later.
      auto failing = std::make_shared<bool>(true);
      with.folder_moves.rename = [renames, failing, fail_at, undo_fails](const fs::path& from,
                                                                         const fs::path& to) {
        ++*renames;
        // With fail_at 5 and undo_fails false, the fifth rename fails and the renames that undo
        // the first four succeed. With undo_fails true those fail as well, and the folders stay
        // half moved.
        if (*failing && (*renames == fail_at || (undo_fails && *renames > fail_at))) {
          return std::make_error_code(std::errc::permission_denied);
        }
        return system_folder_moves().rename(from, to);
      };
      auto service = downloaded(package_of(new_program_), with);
      auto installed = service->install();
      // No rename failed, as fail_at lies past the last one. The pass with undo_fails would be the
      // same, so it is left out.
      if (installed) {
        completed = true;
        expect_new_version_waiting(old_program());
        break;
      }
      if (installed.error().ends_with("; the program folder is as it was")) {
        EXPECT_NE(installed.error().find("Permission denied"), std::string::npos)
            << installed.error();
        expect_program_unchanged();
        // A read-only folder has to be opened for its owner before it can move, so undoing the
        // move includes giving it back its old mode.
        EXPECT_EQ(fs::status(root_ / "program" / "licenses").permissions(), fs::perms(0555));
      } else {
        // Undoing it needed a rename too.
        EXPECT_TRUE(undo_fails) << installed.error();
        EXPECT_NE(installed.error().find("; undoing it failed too: "), std::string::npos)
            << installed.error();
        // Even when undoing fails, a whole program file of one version or the other must be at the
        // path, because the next start is what repairs the rest.
        const std::string program = read_file(root_ / "program" / "tessaryn");
        EXPECT_TRUE(program == "old program" || program == "new program") << program;
      }
      // The next start of the program that is there settles it; a later installation goes
      // through.
      *failing = false;
      // Renames by the system again, but still without an exchange, so the start has to finish the
      // move in the way it was begun.
      ASSERT_TRUE(start_of(version_there(), without_exchange())->finish_earlier_install());
      // There are two outcomes to follow. Either the earlier version is back with no record left,
      // and a second installation has to succeed, or the start has finished the move itself. Both
      // lead to the new version waiting for its confirmation below.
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
         // Throws when the unpacked files are to be written through to the disk. The package
         // folder is already beside the program by then, as the count of one further down shows.
         with.folder_moves.flush = [](const fs::path&) -> std::expected<void, std::string> {
           throw Interrupted{};
         };
       }},
      {"at the exchange",
       [](UpdaterService::Settings& with) {
         // Throws instead of returning an error, because an error would make the service go on
         // entry by entry rather than stop.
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
        // The inner scope ends this service before the next step, as the crashed process is gone
        // before another one runs.
        auto service = downloaded(package_of(new_program_), with);
        EXPECT_THROW((void)service->install(), Interrupted);
      }
      ASSERT_EQ(beside_program().size(), 1u) << "the unpacked package";
      EXPECT_EQ(read_file(root_ / "program" / "tessaryn"), "old program");
      // Both ways must get rid of the leftover package: a start removes it and goes on with the
      // old program, while an installation clears it and still ends with just one folder beside
      // the program, the earlier version.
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
  // notes/ is in the old version alone and docs/ in the new one alone, while licenses/ is in both.
  // The move has to take entries out, bring entries in and replace some, and an interruption can
  // fall between any two of these.
  const Files old_folder = listed({{"tessaryn", "old program"},
                                   {"licenses/OFL.txt", "old licence"},
                                   {"notes/old.txt", "only in the old version"}});
  // The program at its path after each interruption, and once the install went through.
  std::vector<std::string> programs;
  bool completed = false;
  // Stops at rename 1, 2 and so on until the installation needs fewer renames than stop_at. An
  // installation of n renames therefore gives n + 1 entries in programs: n interrupted ones and
  // the one that went through.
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
    // Read straight after the interruption and before any repair: the file at the path must be one
    // of the two programs in full, never missing, since it is what the user would start.
    const std::string program = read_file(root_ / "program" / "tessaryn");
    EXPECT_TRUE(program == "old program" || program == "new program") << program;
    programs.push_back(program);

    // The next start, of whichever program is there, finishes the move; the earlier version
    // stays until the new one has got through its start-up.
    if (program == "old program") {
      // The old program finishes the move under its own feet and still answers go_on: it keeps
      // running, and the new version gets its turn at the next start.
      EXPECT_EQ(start("2.2.0", without_exchange()), StartAfterInstall::go_on);
    }
    // By now it no longer matters where the interruption fell; each round has to reach the same
    // state.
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
      // Notes in the record that the new version has begun its start-up. confirm_started is not
      // called on this service, so when it goes away at the end of the scope it looks like a
      // program that ended too early.
      auto finished = first->finish_earlier_install();
      ASSERT_TRUE(finished) << finished.error();
      EXPECT_EQ(*finished, StartAfterInstall::go_on);
      // Another start meanwhile leaves it alone.
      EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::go_on);
      // The second start called confirm_started too, yet the earlier version is still here: as
      // long as the first start is alive, another one neither settles the installation nor takes
      // it for failed.
      expect_new_version_waiting(old_program());
    }
    // The next start finds it never confirmed: the earlier version goes back, to start again.
    EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::start_again);
    expect_earlier_version_back(
        "version 2.3.0 did not get through its start-up last time, so the earlier version is "
        "back in place");
    // The earlier version's start goes on and takes the failure record away, which is why the
    // folder is wholly unchanged afterwards.
    EXPECT_EQ(start("2.2.0", moves_with(exchange)), StartAfterInstall::go_on);
    expect_program_unchanged();
  }
}

TEST_F(UpdaterInstallTest, ARestartWaitsForTheNewVersionToGetThroughItsStartUp) {
  enum class Child {
    cannot_start,
    exits_at_once,
    ends_during_start_up,
    never_confirms,
    starts,
    starts_and_ends
  };
  struct Case {
    std::string name;
    Child child;
    UpdaterService::RestartMode mode = UpdaterService::RestartMode::supervised;
  };
  // The first six cases launch the new program as a child that is watched; the last one replaces
  // this process, so there is no child to watch and a failed launch is the one sign of trouble.
  const std::vector<Case> cases = {
      {"it cannot be started", Child::cannot_start},
      {"it exits at once with status 127, as for a missing library", Child::exits_at_once},
      {"it ends during its start-up", Child::ends_during_start_up},
      {"it never gets through its start-up, as when it serves without a display",
       Child::never_confirms},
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
      // Only the child that runs on without confirming waits this long; the others have ended,
      // confirmed or failed by the first look.
      with.confirmation_deadline = std::chrono::milliseconds(200);
      // Stands for replacing this process with the program at path. That returns only on failure,
      // so the answer is the error itself. The text of the file is noted to show which version was
      // at the path at that moment.
      with.start_program = [&started](const fs::path& path, std::span<const std::string> args) {
        started.push_back(read_file(path) + " " + args[0]);
        return "could not restart " + path.string() + ": Exec format error";
      };
      // Plays the child within the launch itself: its start-up steps have run, and the record
      // shows their outcome, before the parent looks for the first time.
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
            // Begins the start-up without confirming it. The parent then finds status 1 and a
            // record that still waits.
            EXPECT_TRUE(start_of("2.3.0", moves_with(exchange))->finish_earlier_install());
            return std::make_unique<StartedChild>(1);
          case Child::never_confirms:
            // The child has begun and still runs, so the parent waits for the 200 ms deadline and
            // then calls stop, which gives the 143 in the expected message.
            EXPECT_TRUE(start_of("2.3.0", moves_with(exchange))->finish_earlier_install());
            return std::make_unique<StartedChild>(std::nullopt);
          case Child::starts:
            EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::go_on);
            return std::make_unique<StartedChild>(std::nullopt);
          case Child::starts_and_ends:
            // Confirms first and has then ended with 3. The confirmation must count for more than
            // the end: a program that the user closes quickly is no failed update.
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
        // A child that runs on gives 0; one that has ended passes its own status on, here 3.
        EXPECT_EQ(*restarted, c.child == Child::starts ? 0 : 3);
        EXPECT_EQ(started, std::vector<std::string>{"child: new program --data-dir"});
        expect_new_version_alone();
        continue;
      }
      ASSERT_FALSE(restarted);
      // in_place has to be asked first, as its case is cannot_start as well but fails in
      // start_program, with other words than a failed launch.
      const std::string failure =
          c.mode == UpdaterService::RestartMode::in_place ? exec_failed
          : c.child == Child::cannot_start
              ? "could not start " + program.string() + ": Exec format error"
          : c.child == Child::never_confirms
              ? program.string() +
                    " had not got through its start-up after 200 ms and was stopped (status 143)"
              : program.string() + " ended with status " +
                    (c.child == Child::exits_at_once ? "127" : "1") +
                    " before its start-up had gone through";
      EXPECT_EQ(restarted.error(),
                failure + "; the earlier version is back in place, but " + exec_failed);
      // The second entry reads "old program", which shows that the folders were put back before
      // the earlier version was started and not after.
      EXPECT_EQ(started, (std::vector<std::string>{c.mode == UpdaterService::RestartMode::in_place
                                                       ? "new program --data-dir"
                                                       : "child: new program --data-dir",
                                                   "old program --data-dir"}));
      expect_earlier_version_back(
          "version 2.3.0 could not start, so the earlier version is back in place: " + failure);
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
  // This service has installed nothing, so restart goes straight to start_program: one entry is
  // noted, no child is launched and no earlier version is mentioned in the error.
  UpdaterService idle(with, make_https_downloader(true));
  EXPECT_EQ(idle.restart(arguments).error(),
            "could not restart " + program.string() + ": Exec format error");
  EXPECT_EQ(started, std::vector<std::string>{"old program --data-dir"});
}

// Here launch_program is left as the settings have it, so the packages' scripts run as real
// processes, and the statuses come from the system rather than from StartedChild.
TEST_F(UpdaterInstallTest, ARealNewProgramThatFailsItsStartGetsTheEarlierVersionBack) {
  const std::string program = (root_ / "program" / "tessaryn").string();
  struct Case {
    std::string script;
    std::string failure;
  };
  // The second script uses exec, so that sleep itself gets SIGTERM and ends with 143. The third
  // ignores SIGTERM and has to be killed once the grace is over, which gives 137, that is 128 + 9.
  const std::vector<Case> cases = {
      // As one whose library is missing.
      {"#!/bin/sh\nexit 127\n",
       program + " ended with status 127 before its start-up had gone through"},
      // As one that serves without a display instead of opening its window.
      {"#!/bin/sh\nexec sleep 600\n",
       program + " had not got through its start-up after 300 ms and was stopped (status 143)"},
      {"#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 1; done\n",
       program + " had not got through its start-up after 300 ms and was stopped (status 137)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SetUp();
    std::vector<std::string> started;
    auto with = settings(host_.url("/latest.json"));
    // Two waits in a row: the deadline for the confirmation, then the grace between asking the
    // program to stop and killing it. The third script uses up both.
    with.confirmation_deadline = std::chrono::milliseconds(300);
    with.stop_grace = std::chrono::milliseconds(300);
    with.start_program = [&started](const fs::path& path, std::span<const std::string>) {
      started.push_back(read_file(path));
      return std::string("not restarted");
    };
    auto service = downloaded(package_of({{"tessaryn", c.script}}), with);
    ASSERT_TRUE(service->install());
    const std::vector<std::string> arguments = {"--data-dir", (root_ / "data").string()};
    auto restarted = service->restart(arguments);
    ASSERT_FALSE(restarted);
    EXPECT_EQ(restarted.error(),
              c.failure + "; the earlier version is back in place, but not restarted");
    // The put-back has to be done before start_program is called; the file it is given already
    // holds the old text.
    EXPECT_EQ(started, std::vector<std::string>{"old program"});
    expect_earlier_version_back(
        "version 2.3.0 could not start, so the earlier version is back in place: " + c.failure);
  }
}

TEST_F(UpdaterInstallTest, OnlyAWholeEarlierVersionIsPutBackElseTheNewOneStays) {
  // apply gets the folder that keeps the earlier version, while the new one is in place but not
  // confirmed. reason is the last part of the message, after the path it speaks of.
  struct Breakage {
    std::string name;
    std::function<void(const fs::path& kept)> apply;
    std::string reason;
  };
  const std::vector<Breakage> breakages = {
      {"its program is missing", [](const fs::path& kept) { fs::remove(kept / "tessaryn"); },
       "holds no tessaryn"},
      {"its program may not be run",
       [](const fs::path& kept) { fs::permissions(kept / "tessaryn", fs::perms(0644)); },
       "has a tessaryn that is not an executable program"},
      {"a file its list names is missing",
       [](const fs::path& kept) { fs::remove(kept / "licenses" / "OFL.txt"); },
       "lacks licenses/OFL.txt, which its tessaryn.files lists"},
      {"it holds what its list does not name",
       [](const fs::path& kept) { std::ofstream(kept / "stray.txt") << "stray"; },
       "holds stray.txt, which its tessaryn.files does not list"},
      {"it is gone", [](const fs::path& kept) { fs::remove_all(kept); }, "is missing"},
  };
  // Putting back is decided in two places, by the parent in restart() and by the next start. Both
  // must check the kept version before they move anything, because swapping in a broken one would
  // leave no program that works.
  for (const bool exchange : {true, false}) {
    for (const bool restarting : {true, false}) {
      for (const Breakage& b : breakages) {
        SCOPED_TRACE(std::string(way(exchange)) + (restarting ? ", a restart" : ", a start") +
                     ": " + b.name);
        SetUp();
        auto with = settings_with(moves_with(exchange));
        with.start_program = [](const fs::path&, std::span<const std::string>) {
          return std::string("not restarted");
        };
        // The new version ends during its start-up.
        with.launch_program = [&](const fs::path&, std::span<const std::string>)
            -> std::expected<std::unique_ptr<ChildProgram>, std::string> {
          // The start-up comes first and the damage second, so the child's own start cannot be
          // what notices it. Status 1 then makes the parent turn to the damaged folder.
          EXPECT_TRUE(start_of("2.3.0", moves_with(exchange))->finish_earlier_install());
          b.apply(root_ / beside_program().at(0));
          return std::make_unique<StartedChild>(1);
        };
        auto service = downloaded(package_of(new_program_), with);
        ASSERT_TRUE(service->install());
        std::string error;
        if (restarting) {
          auto restarted = service->restart(std::vector<std::string>{"--data-dir"});
          ASSERT_FALSE(restarted);
          error = restarted.error();
        } else {
          // The first start does not confirm and ends. The kept folder is damaged before the
          // second start, which finds the missing confirmation and tries to put the earlier
          // version back.
          ASSERT_TRUE(start_of("2.3.0", moves_with(exchange))->finish_earlier_install());
          b.apply(root_ / beside_program().at(0));
          auto finished = start_of("2.3.0", moves_with(exchange))->finish_earlier_install();
          ASSERT_FALSE(finished);
          error = finished.error();
        }
        EXPECT_NE(error.find(restarting ? "; the earlier version could not be put back: "
                                        : "last time, but the earlier version cannot be put "
                                          "back: "),
                  std::string::npos)
            << error;
        EXPECT_TRUE(error.ends_with(" " + b.reason + "; version 2.3.0 stays")) << error;
        // The broken earlier version is removed and so is the record. If the record stayed, each
        // later start would try the same put-back and fail again.
        expect_new_version_alone();
        // Nothing is left to resolve: its starts go on, and a later installation goes through.
        EXPECT_EQ(start("2.3.0", moves_with(exchange)), StartAfterInstall::go_on);
        expect_new_version_alone();
        auto later = downloaded(package_of(new_program_));
        auto installed = later->install();
        EXPECT_TRUE(installed) << installed.error();
      }
    }
  }
}

TEST_F(UpdaterInstallTest, TheEarlierVersionSaysOnceWhyTheNewOneWasTakenBack) {
  const std::string why =
      "version 2.3.0 could not start, so the earlier version is back in place: " +
      (root_ / "program" / "tessaryn").string() +
      " ended with status 127 before its start-up had gone through";
  // The first offer is the version that failed, the second is a newer one to which the old failure
  // does not apply.
  for (const std::string offered : {"2.3.0", "2.4.0"}) {
    SCOPED_TRACE("then " + offered + " is offered");
    SetUp();
    auto with = settings(host_.url("/latest.json"));
    with.start_program = [](const fs::path&, std::span<const std::string>) {
      return std::string("not restarted");
    };
    with.launch_program = [](const fs::path&, std::span<const std::string>)
        -> std::expected<std::unique_ptr<ChildProgram>, std::string> {
      return std::make_unique<StartedChild>(127);
    };
    auto service = downloaded(package_of(new_program_), with);
    ASSERT_TRUE(service->install());
    ASSERT_FALSE(service->restart(std::vector<std::string>{"--data-dir"}));
    // Published after the put-back, so that the earlier version's check finds this offer instead
    // of the one that was installed.
    publish(offered, package_of(new_program_));

    auto earlier = start_of("2.2.0");
    // Reads the failed record and clears it from the folder; from here on the reason lives in this
    // service until a check hands it out.
    auto finished = earlier->finish_earlier_install();
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_EQ(*finished, StartAfterInstall::go_on);
    expect_program_unchanged();
    auto first = earlier->check();
    ASSERT_TRUE(first && *first) << (first ? "no offer" : first.error());
    EXPECT_EQ((*first)->version_text, offered);
    // The failure is told together with an offer, and just when the offer is the very version that
    // failed. For 2.4.0 the field stays empty.
    EXPECT_EQ((*first)->failed_start,
              offered == "2.3.0" ? std::optional<std::string>(why) : std::nullopt);
    // The same service checks again with the same offer: the first answer has used the reason up.
    auto second = earlier->check();
    ASSERT_TRUE(second && *second);
    EXPECT_EQ((*second)->failed_start, std::nullopt);
    // Nor does a later start tell it again.
    auto later = start_of("2.2.0");
    // Starts from a folder that no longer holds the record, so there is nothing to tell even to a
    // new service.
    ASSERT_TRUE(later->finish_earlier_install());
    auto again = later->check();
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((*again)->failed_start, std::nullopt);
  }
}

TEST_F(UpdaterInstallTest, APutBackCutShortIsFinishedAndTheEarlierVersionStarts) {
  const std::string told =
      "version 2.3.0 did not get through its start-up last time, so the earlier version is back "
      "in place";
  // A record as written before failures were: the next start still finishes it.
  for (const bool without_failure : {false, true}) {
    bool completed = false;
    // Cuts the put-back short at rename 1, 2 and so on until it goes through, just as the tests
    // above do with the installation.
    for (int stop_at = 1; !completed; ++stop_at) {
      SCOPED_TRACE("interrupted at rename " + std::to_string(stop_at) + " of the put-back" +
                   (without_failure ? ", its record without a failure" : ""));
      ASSERT_LT(stop_at, 30);
      SetUp();
      ASSERT_TRUE(
          downloaded(package_of(new_program_), settings_with(without_exchange()))->install());
      // A start of the new version that never got through its start-up.
      ASSERT_TRUE(start_of("2.3.0", without_exchange())->finish_earlier_install());
      // A new count, made after the installation, so stop_at counts the renames of the put-back
      // alone.
      auto with = interrupted_at(stop_at);
      with.current_version = parse_semantic_version("2.3.0").value();
      try {
        // This is the second start of the new version. It finds the first one unconfirmed and
        // begins the put-back; an interruption destroys it before the next start is made.
        UpdaterService putting_back(with, make_https_downloader(true));
        auto finished = putting_back.finish_earlier_install();
        ASSERT_TRUE(finished) << finished.error();
        EXPECT_EQ(*finished, StartAfterInstall::start_again);
        completed = true;
      } catch (const Interrupted&) {
      }
      if (!completed) {
        auto record = read_install_record(root_ / "program");
        ASSERT_TRUE(record && *record);
        // Holds even when the first rename is the one that stops: the record says what is about to
        // move before anything does, or the next start could not tell which way to go on.
        ASSERT_EQ((*record)->stage, InstallRecord::Stage::moving_back);
        EXPECT_EQ((*record)->failure, told);
        // Rewrites the record without its failure and leaves the folders as the interruption left
        // them.
        if (without_failure) {
          (*record)->failure.clear();
          ASSERT_TRUE(write_install_record(root_ / "program", **record));
        }
        // The new program is at the path until the last rename: it starts next, finishes
        // the put-back and hands over to the earlier version.
        EXPECT_EQ(version_there(), "2.3.0");
        // The folder now holds the earlier version while this process is the new one, so the
        // answer is to start again rather than to go on.
        EXPECT_EQ(start("2.3.0", without_exchange()), StartAfterInstall::start_again);
      }
      EXPECT_EQ(version_there(), "2.2.0");
      // With the failure erased, the service makes up a shorter reason from the version alone. The
      // round that was not interrupted never had its record edited, so it keeps the full text in
      // both passes.
      expect_earlier_version_back(
          without_failure && !completed ? "version 2.3.0 did not get through its start-up" : told);
      EXPECT_EQ(start("2.2.0", without_exchange()), StartAfterInstall::go_on);
      expect_program_unchanged();
    }
  }
}

}  // namespace
}  // namespace tessaryn::app
