#include <gtest/gtest.h>
#include <unistd.h>

#include "src/platform/updater/updater_service.hpp"
#include "src/tests/updater_test_fixture.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;
using namespace testing;

using Files = std::map<std::string, std::string>;

// The program folder with its file list, as an installation leaves it.
Files listed(Files files) {
  files.emplace(kPackageFileList, file_list_of(files));
  return files;
}

class UpdaterInstallTest : public UpdaterServiceTest {
 protected:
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

  const Files new_program_ = {{"tessaryn", "new program"},
                              {"licenses/OFL.txt", "new licence"},
                              {"docs/manual.txt", "only in the new version"}};
};

// The system's renames where the file system has no exchange in one step.
FolderMoves without_exchange() {
  FolderMoves moves = system_folder_moves();
  moves.exchange = [](const fs::path&, const fs::path&) {
    return std::make_error_code(std::errc::invalid_argument);
  };
  return moves;
}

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
    // Someone else's, though named like the folder an installation keeps.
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

TEST_F(UpdaterInstallTest, TheReplacedFolderIsKeptUntilTheNewProgramStartsAndPutBackWhenItCannot) {
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "exchanged in one step" : "moved in entry by entry");
    SetUp();
    std::vector<std::string> started;
    auto with = settings(host_.url("/latest.json"));
    with.folder_moves = exchange ? system_folder_moves() : without_exchange();
    with.start_program = [&started](const fs::path& program, std::span<const std::string> args) {
      started.push_back(read_file(program) + " " + args[0]);
      return "could not restart " + program.string() + ": Exec format error";
    };
    auto service = downloaded(package_of(new_program_), with);
    ASSERT_TRUE(service->install());
    EXPECT_EQ(tree(root_ / "program"), tree_of(listed(new_program_)));
    EXPECT_EQ(beside_program(), std::vector<std::string>{".program.previous"});

    const std::vector<std::string> arguments = {"--data-dir"};
    const fs::path program = root_ / "program" / "tessaryn";
    EXPECT_EQ(service->restart(arguments),
              "could not restart " + program.string() +
                  ": Exec format error; the earlier version is back in place, but could not "
                  "restart " +
                  program.string() + ": Exec format error");
    EXPECT_EQ(started, (std::vector<std::string>{"new program --data-dir", "old program --data-dir"}));
    EXPECT_EQ(tree(root_ / "program"), tree_of(old_program()));
    // The old program's start removes the new one.
    ASSERT_TRUE(UpdaterService(with, make_https_downloader(true)).finish_earlier_install());
    expect_program_unchanged();

    // Without an installation a restart is a restart.
    started.clear();
    UpdaterService idle(with, make_https_downloader(true));
    EXPECT_EQ(idle.restart(arguments),
              "could not restart " + program.string() + ": Exec format error");
    EXPECT_EQ(started, std::vector<std::string>{"old program --data-dir"});
  }
}

// A rename that stops the process part-way, as a crash or a power cut would.
struct Interrupted {};

TEST_F(UpdaterInstallTest, WithoutAnExchangeTheProgramIsWholeAtEveryStepAndTheNextStartFinishes) {
  const Files old_folder = listed({{"tessaryn", "old program"},
                                   {"licenses/OFL.txt", "old licence"},
                                   {"notes/old.txt", "only in the old version"}});
  const Files new_folder = listed(new_program_);
  // The program at its path after each interruption, and once the install went through.
  std::vector<std::string> programs;
  bool completed = false;
  for (int stop_at = 1; !completed; ++stop_at) {
    SCOPED_TRACE("interrupted at rename " + std::to_string(stop_at));
    ASSERT_LT(stop_at, 30);
    fs::remove_all(root_);
    write_folder(root_ / "program", old_folder);
    auto with = settings(host_.url("/latest.json"));
    int renames = 0;
    with.folder_moves = without_exchange();
    with.folder_moves.rename = [&renames, stop_at](const fs::path& from, const fs::path& to) {
      if (++renames == stop_at) throw Interrupted{};
      return system_folder_moves().rename(from, to);
    };
    auto service = downloaded(package_of(new_program_), with);
    try {
      ASSERT_TRUE(service->install());
      completed = true;
    } catch (const Interrupted&) {
    }
    const std::string program = read_file(root_ / "program" / "tessaryn");
    EXPECT_TRUE(program == "old program" || program == "new program") << program;
    programs.push_back(program);

    // The next start, of whichever program is there.
    auto next_start = [&] {
      return UpdaterService(with, make_https_downloader(true)).finish_earlier_install();
    };
    auto leftovers = [this] {
      auto beside = beside_program();
      std::erase_if(beside, [](const std::string& name) {
        return name.starts_with(".program.update-");  // the unpacked package, as after a crash
      });
      return beside;
    };
    with.folder_moves = without_exchange();
    ASSERT_TRUE(next_start());
    if (tree(root_ / "program") == tree_of(old_folder)) {
      // Cut short before the new folder stood ready to move in (its first two renames, to
      // .program.previous and on to .program.incoming): the update is lost, not half made.
      EXPECT_LE(stop_at, 2);
      EXPECT_EQ(leftovers(), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(tree(root_ / "program"), tree_of(new_folder));
    if (program == "old program") {
      // That start ran the old program: the old folder stays until the new one has started.
      EXPECT_EQ(leftovers(), std::vector<std::string>{".program.previous"});
      EXPECT_EQ(tree(root_ / ".program.previous"), tree_of(old_folder));
      ASSERT_TRUE(next_start());
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(tree(root_ / "program"), tree_of(new_folder));
  }
  // Every entry moved on its own, the program last.
  ASSERT_GE(programs.size(), 8u);
  EXPECT_EQ(programs[programs.size() - 2], "old program");
  EXPECT_EQ(programs.back(), "new program");
}

}  // namespace
}  // namespace tessaryn::app
