#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tessaryn::app {

// Shows a folder in the desktop's file manager.
class FolderOpener {
 public:
  // `program` (looked up on PATH) is started with the folder as its one argument.
  explicit FolderOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

  // Starts the program on an existing directory and returns without waiting for it. The path
  // is passed as one argument, never through a shell; one that starts with "-" (it would read
  // as an option) or names no directory is refused. The failure is the reason, in words.
  std::expected<void, std::string> open(std::string_view path) const;

 private:
  std::string program_;
};

}  // namespace tessaryn::app
