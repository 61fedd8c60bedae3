#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tessaryn::cp_sat::testing {

// A fake clasp first on PATH, the real PATH back when it goes.
class FakeClasp {
 public:
  explicit FakeClasp(const std::string& script)
      : directory_(std::filesystem::temp_directory_path() /
                   ("tessaryn-fake-clasp-" + std::to_string(::getpid()))),
        path_(std::getenv("PATH")) {
    std::filesystem::create_directories(directory_);
    const std::filesystem::path program = directory_ / "clasp";
    std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ::setenv("PATH", (directory_.string() + ":" + path_).c_str(), 1);
  }
  ~FakeClasp() {
    ::setenv("PATH", path_.c_str(), 1);
    std::filesystem::remove_all(directory_);
  }
  FakeClasp(const FakeClasp&) = delete;
  FakeClasp& operator=(const FakeClasp&) = delete;

 private:
  std::filesystem::path directory_;
  std::string path_;
};

}  // namespace tessaryn::cp_sat::testing
