#pragma once

#include <chrono>
#include <expected>
#include <string>

namespace tessaryn::app {

// A flag that poll(2) can wait for beside sockets: its descriptor is readable while the flag
// is raised. Raising and lowering are safe from any thread.
class ReadyFlag {
 public:
  static std::expected<ReadyFlag, std::string> create();

  ReadyFlag(ReadyFlag&& other) noexcept;
  ReadyFlag& operator=(ReadyFlag&& other) noexcept;
  ReadyFlag(const ReadyFlag&) = delete;
  ReadyFlag& operator=(const ReadyFlag&) = delete;
  ~ReadyFlag();

  int fd() const { return fd_; }
  void raise() const noexcept;
  void lower() const noexcept;
  // True once the flag is raised, waiting at most `timeout`.
  bool wait_for(std::chrono::milliseconds timeout) const;

 private:
  explicit ReadyFlag(int fd) : fd_(fd) {}

  int fd_ = -1;
};

}  // namespace tessaryn::app
