#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tessaryn::cp_sat::testing {

// A shell script named clasp in a folder of its own, first on PATH while it lives, so that
// every solve started meanwhile (in this process or a program it starts) runs it instead of
// the solver. PATH is set back as it was when it goes.
class FakeClasp {
 public:
  explicit FakeClasp(std::string_view script)
      : folder_(
            std::filesystem::temp_directory_path() /
            ("tessaryn-fake-clasp-" + std::to_string(::getpid()) + "-" + std::to_string(++made_))),
        saved_path_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
    std::filesystem::create_directories(folder_);
    const std::filesystem::path program = folder_ / "clasp";
    std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ::setenv("PATH", (folder_.string() + ":" + saved_path_).c_str(), 1);
  }
  ~FakeClasp() {
    ::setenv("PATH", saved_path_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  FakeClasp(const FakeClasp&) = delete;
  FakeClasp& operator=(const FakeClasp&) = delete;

 private:
  static inline int made_ = 0;
  std::filesystem::path folder_;
  std::string saved_path_;
};

}  // namespace tessaryn::cp_sat::testing
