#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command_call.hpp"
#include "demo_run.hpp"
#include "event_stream_reader.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUnshare = "/usr/bin/unshare";

// Starts the program on a small disk of its own: a tmpfs mounted on `disk` in a mount namespace
// that only the program sees (mounting takes root; the test reaches the disk through
// /proc/PID/root), with a read-only one on its folder "read-only".
std::vector<std::string> on_a_disk_of_its_own(const fs::path& disk) {
  return {kUnshare,
          "--mount",
          "--propagation",
          "private",
          "/bin/sh",
          "-c",
          R"(mount -t tmpfs -o size=3m tmpfs "$1" && mkdir "$1/read-only" &&)"
          R"( mount -t tmpfs -o ro,size=64k tmpfs "$1/read-only" && shift && exec "$@")",
          "sh",
          disk.string()};
}

// Whether this machine lets the launcher mount its disk (root, and a kernel and container that
// allow mount namespaces).
bool can_mount_a_disk(const fs::path& disk) {
  if (::geteuid() != 0 || !fs::exists(kUnshare)) return false;
  const std::string probe = std::string(kUnshare) +
                            " --mount --propagation private /bin/sh -c "
                            "'mount -t tmpfs -o size=1m tmpfs \"$1\"' sh '" +
                            disk.string() + "' >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

// Writes one file until the disk holds no more.
void fill(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const std::string byte(1, 'f');
  while (::write(fd, byte.data(), 1) > 0) {
  }
  ::close(fd);
}

std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp") || entry.path().extension() == ".pdf") found.push_back(name);
  }
  return found;
}

std::vector<std::string> subject_names(const RunningProgram& program, const std::string& school) {
  const Answer view = call(program, "get_school", R"({"id":")" + school + "\"}");
  std::vector<std::string> names;
  if (const json::Value* subjects = view.value.find("subjects")) {
    for (const json::Value& subject : subjects->elements())
      names.push_back(text_of(subject, "name"));
  }
  std::ranges::sort(names);
  return names;
}

Answer add_subject(const RunningProgram& program, const std::string& school,
                   const std::string& name) {
  return call(program, "add_subject", R"({"schoolId":")" + school + R"(","name":")" + name + "\"}");
}

// A full disk refuses a change, a run's roster and an export in words the page knows, loses
// nothing acknowledged, leaves no part-written file taking the space, and the next change after
// space is freed is stored.
TEST(ServeFullDisk, ChangesRunsAndExportsAreRefusedAsSuchAndTheSchoolGoesOnOnceThereIsSpace) {
  TemporaryFolder folder;
  const fs::path disk = folder.path() / "disk";
  fs::create_directories(disk);
  if (!can_mount_a_disk(disk)) GTEST_SKIP() << "this machine lets no test mount a disk";
  RunningProgram program(disk / "data", {}, on_a_disk_of_its_own(disk));
  ASSERT_GT(program.port(), 0) << program.error_output();
  EventStreamReader events(program);
  const fs::path seen = "/proc/" + std::to_string(program.pid()) + "/root" + disk.string();

  const std::string demo = optimizable_demo_school(program);
  ASSERT_FALSE(demo.empty());
  RunCall run = start_budgeted_run(program, demo, 2);
  ASSERT_EQ(run.answer.get().status, 200);
  ASSERT_EQ(add_subject(program, demo, "Before").status, 200);
  const std::vector<std::string> before = subject_names(program, demo);

  // A folder that cannot be written in is refused as such, before any file is written.
  const std::string labels = R"(["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o",)"
                             R"("p","q","r"])";
  const auto export_to = [&](const fs::path& folder) {
    return call(program, "export_roster_pdfs",
                R"({"schoolId":")" + demo + R"(","outputDir":")" + folder.string() +
                    R"(","labels":)" + labels + "}");
  };
  const Answer read_only = export_to(disk / "read-only");
  EXPECT_EQ(read_only.status, 400);
  EXPECT_TRUE(text_of(read_only.value, "detail").starts_with("io error: writing is not allowed: "))
      << read_only.body;

  fill(seen / "filler");
  const Answer refused = add_subject(program, demo, "During");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(text_of(refused.value, "kind"), "persistence");
  EXPECT_TRUE(text_of(refused.value, "detail").ends_with(": the disk is full")) << refused.body;
  EXPECT_EQ(subject_names(program, demo), before);

  const Answer exported = export_to(disk);
  EXPECT_EQ(exported.status, 400);
  EXPECT_EQ(text_of(exported.value, "kind"), "export");
  EXPECT_TRUE(text_of(exported.value, "detail").starts_with("io error: the disk is full: "))
      << exported.body;
  // A run whose roster cannot be stored is refused too; the runs stored stay as they were.
  const std::string results = R"({"schoolId":")" + demo + "\"}";
  const std::size_t stored_runs =
      call(program, "list_roster_results", results).value.elements().size();
  // Stopped once it has a roster to store, however slow the machine.
  RunCall unstored = start_run(program, demo);
  ASSERT_FALSE(events.messages(unstored.progress, 1, std::chrono::seconds(90)).empty());
  EXPECT_EQ(call(program, "stop_optimizer", "{}").body, "null");
  const Answer run_refused = unstored.answer.get();
  EXPECT_EQ(run_refused.status, 400);
  const json::Value* cause = run_refused.value.find("detail");
  ASSERT_NE(cause, nullptr) << run_refused.body;
  EXPECT_EQ(text_of(*cause, "kind"), "persistence") << run_refused.body;
  EXPECT_TRUE(text_of(*cause, "detail").ends_with(": the disk is full")) << run_refused.body;
  EXPECT_EQ(call(program, "list_roster_results", results).value.elements().size(), stored_runs);
  EXPECT_EQ(leftovers(seen), std::vector<std::string>{});

  fs::remove(seen / "filler");
  ASSERT_EQ(add_subject(program, demo, "After").status, 200);
  std::vector<std::string> after = before;
  after.push_back("After");
  std::ranges::sort(after);
  EXPECT_EQ(subject_names(program, demo), after);
  const Answer newest =
      call(program, "list_school_events", R"({"schoolId":")" + demo + R"(","limit":2})");
  ASSERT_EQ(newest.value.elements().size(), 2u) << newest.body;
  EXPECT_EQ(newest.value.elements()[0].find("version")->as_unsigned(),
            newest.value.elements()[1].find("version")->as_unsigned() + 1);
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

}  // namespace
}  // namespace tessaryn::app::testing
