#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "running_program.hpp"

namespace tessaryn::app::testing {

// Connections without the token that hold their request back: each sends one byte of a
// request head every `interval` and, once the program closes it, connects again at once. All
// of them are driven by one thread of their own until the siege ends.
class TokenlessSiege {
 public:
  TokenlessSiege(const RunningProgram& program, std::size_t connections,
                 std::chrono::milliseconds interval);
  ~TokenlessSiege();
  TokenlessSiege(const TokenlessSiege&) = delete;
  TokenlessSiege& operator=(const TokenlessSiege&) = delete;

  // How often the program has closed one of them so far.
  std::size_t closed_by_program() const { return closed_by_program_.load(); }

 private:
  void besiege(std::size_t connections, std::chrono::milliseconds interval);

  int port_;
  std::string head_;
  std::atomic<bool> ending_{false};
  std::atomic<std::size_t> closed_by_program_{0};
  std::thread driver_;
};

}  // namespace tessaryn::app::testing
