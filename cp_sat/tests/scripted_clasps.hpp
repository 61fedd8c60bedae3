#pragma once

// Scripts that stand for clasp as packaging, a clasp's helpers or clasp's own faults may, the
// process groups they note, and whether anything of them still runs.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tessaryn::cp_sat::testing {

// A clasp as a script first on PATH may stand for it: a FakeClasp's script after the line that
// notes its process group.
struct ScriptedClasp {
  const char* name;
  const char* body;
};
inline constexpr ScriptedClasp kScriptedClasps[] = {
    // A packaging wrapper: the real clasp is its child.
    {"a wrapper without exec", "/usr/bin/clasp \"$@\""},
    {"a helper that keeps the pipes", "sleep 300 &\nexec /usr/bin/clasp \"$@\""},
    {"helpers that leave the pipes",
     "for i in 1 2 3; do sleep 300 </dev/null >/dev/null 2>&1 & done\nexec /usr/bin/clasp \"$@\""},
    {"a wrapper that starts a helper keeping the pipes", "sleep 300 &\n/usr/bin/clasp \"$@\""},
    // clasp 3.3.5 itself now and then dies of SIGSEGV or a malloc assertion while it handles
    // an interrupt. In the background the real clasp ignores SIGINT, so only the crash ends it.
    {"a clasp that crashes at its interrupt",
     "exec 3<&0\n/usr/bin/clasp \"$@\" <&3 3<&- &\nclasp=$!\n"
     "trap 'kill -KILL $clasp; trap - SEGV; kill -SEGV $$' INT\nwait $clasp"},
};

// A line of a FakeClasp script that appends the script's process group to `file`.
inline std::string note_process_group(const std::filesystem::path& file) {
  return "cut -d' ' -f5 /proc/$$/stat >> " + file.string() + "\n";
}

// The process groups noted in `file`, one a line.
inline std::vector<pid_t> noted_process_groups(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<pid_t> groups;
  for (pid_t group = 0; in >> group;) groups.push_back(group);
  return groups;
}

// The processes of `group` that have not ended.
inline std::vector<pid_t> living_members(pid_t group) {
  std::vector<pid_t> members;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream fields(line.substr(name_end + 2));
    std::string state;
    pid_t parent = 0;
    pid_t member_group = 0;
    fields >> state >> parent >> member_group;
    if (member_group == group && state != "Z") members.push_back(std::stoi(name));
  }
  return members;
}

// Whether every process of the groups has ended within `limit`; those left are killed, so that
// a failing test leaves nothing behind.
inline bool groups_end_within(const std::vector<pid_t>& groups,
                              std::chrono::steady_clock::duration limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  auto all_ended = [&] {
    for (pid_t group : groups) {
      if (!living_members(group).empty()) return false;
    }
    return true;
  };
  bool ended = all_ended();
  while (!ended && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ended = all_ended();
  }
  for (pid_t group : groups) {
    for (pid_t member : living_members(group)) ::kill(member, SIGKILL);
  }
  return ended;
}

}  // namespace tessaryn::cp_sat::testing
