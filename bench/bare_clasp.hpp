#pragma once

// clasp started on its own, as a user would run it, for the benchmarks' side-by-side runs.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/engine/solver_program.hpp"

namespace tessaryn::bench {

// Runs clasp with `arguments` (the program is a file among them; its few warnings stay in the
// error pipe unread), feeds its output to `listener` until `finished()` holds, the output ends or
// `budget_seconds` pass, then kills it. Without a clasp to start, the listener hears nothing and
// the result is kNone.
inline cp_sat::engine::ClaspResult run_bare_clasp(
    const std::vector<std::string>& arguments, cp_sat::engine::ClaspOutputListener& listener,
    double budget_seconds, const std::function<bool()>& finished = [] { return false; }) {
  namespace engine = cp_sat::engine;
  using Clock = std::chrono::steady_clock;
  auto clasp = engine::locate_clasp();
  if (!clasp) return engine::ClaspResult::kNone;
  const auto start = Clock::now();
  auto process = engine::ClaspProcess::start(*clasp, arguments);
  if (!process) return engine::ClaspResult::kNone;
  process->close_input();
  engine::ClaspOutputParser parser;
  const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  char buffer[1 << 16];
  while (!finished() && process->output_fd() >= 0 && elapsed() < budget_seconds) {
    pollfd watch{process->output_fd(), POLLIN, 0};
    if (::poll(&watch, 1, 50) <= 0) continue;
    const ssize_t got = ::read(process->output_fd(), buffer, sizeof buffer);
    if (got <= 0) break;
    parser.feed(std::string_view(buffer, static_cast<std::size_t>(got)), listener);
  }
  process->send_signal(SIGKILL);
  process->wait(Clock::now());
  return parser.result();
}

}  // namespace tessaryn::bench
