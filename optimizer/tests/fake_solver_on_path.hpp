#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tessaryn::optimizer::testing {

// A shell script named clasp in a folder of its own, first on PATH while it lives, so that
// every solve started meanwhile (in this process or a program it starts) runs it instead of
// the solver. PATH is set back as it was when it goes.
class FakeSolverOnPath {
 public:
  explicit FakeSolverOnPath(std::string_view script)
      : folder_(
            std::filesystem::temp_directory_path() /
            ("tessaryn-fake-solver-" + std::to_string(::getpid()) + "-" + std::to_string(++made_))),
        saved_path_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
    std::filesystem::create_directories(folder_);
    const std::filesystem::path program = folder_ / "clasp";
    std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ::setenv("PATH", (folder_.string() + ":" + saved_path_).c_str(), 1);
  }
  ~FakeSolverOnPath() {
    ::setenv("PATH", saved_path_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  FakeSolverOnPath(const FakeSolverOnPath&) = delete;
  FakeSolverOnPath& operator=(const FakeSolverOnPath&) = delete;

 private:
  static inline int made_ = 0;
  std::filesystem::path folder_;
  std::string saved_path_;
};

// Solver programs that fail as a machine short of memory or processes makes them fail, each
// with the words the failure it causes names.
struct FailingSolver {
  const char* name;
  const char* script;
  const char* cause;
};
inline constexpr FailingSolver kFailingSolvers[] = {
    {"exits at once", "exit 1", "clasp ended without a result"},
    {"kills itself", "cat > /dev/null; kill -9 $$", "clasp ended without a result"},
    {"prints garbage", "cat > /dev/null; echo 'Answer: 1'; echo 'not atoms'; echo SATISFIABLE",
     "clasp printed a model that does not read as a list of atoms"},
    {"runs out of memory",
     "cat > /dev/null; echo '*** ERROR: (clasp): std::bad_alloc' >&2; exit 127",
     "clasp failed: *** ERROR: (clasp): std::bad_alloc"},
};

}  // namespace tessaryn::optimizer::testing
