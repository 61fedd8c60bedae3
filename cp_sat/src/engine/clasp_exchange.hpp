#pragma once

// The streams of one clasp child while it runs: the program goes to its input, its output to
// the round's parser and its error output to a tail kept for the failure text, all while the
// wake signal of the solve is watched.

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"

namespace tessaryn::cp_sat::engine {

class ClaspExchange;
class ClaspProcess;
class WakeSignal;

// What the search does while the exchange runs: the output's models, bounds and lines, and
// the two moments below.
class ExchangeListener : public ClaspOutputListener {
 public:
  using Clock = std::chrono::steady_clock;

  // Before each wait: may interrupt the child through `exchange`; the time to be asked again
  // (nothing: only once a stream or the wake signal has something).
  virtual std::optional<Clock::time_point> on_tick(ClaspExchange& exchange,
                                                   Clock::time_point now) = 0;
  // The wake signal was raised.
  virtual void on_wake() = 0;
};

// Drives one clasp child's streams until it has closed its output and error streams. The
// kill time of an interrupt belongs to this exchange, so a new round starts without one.
class ClaspExchange {
 public:
  using Clock = std::chrono::steady_clock;

  // The program's text, the parser and the error tail must outlive the exchange; `log_errors`
  // copies the error output to this process's standard error.
  ClaspExchange(ClaspProcess& process, ProgramParts program, const WakeSignal& wake,
                ClaspOutputParser& parser, std::string& error_tail, bool log_errors);

  // Until the output has ended, then finishes the parser; an error when waiting fails (the
  // process object then kills and reaps the child).
  std::expected<void, std::string> run(ExchangeListener& listener);
  // Asks the child to end: the signal, no more program, and SIGKILL once the grace time is over.
  void interrupt(int signal, Clock::time_point now);
  bool interrupted() const { return kill_at_.has_value(); }
  // When the child must have ended: the kill time of the interrupt, or a grace time from now.
  Clock::time_point exit_deadline() const;

 private:
  // What has something after a wait.
  struct Ready {
    bool wake = false;
    bool input = false;
    bool output = false;
    bool error = false;
  };

  std::expected<void, std::string> exchange(ExchangeListener& listener);
  // Until a stream or the wake signal has something, or `wake_at`; nothing on a signal.
  std::expected<Ready, std::string> wait(std::optional<Clock::time_point> wake_at,
                                         Clock::time_point now) const;
  // SIGKILL once the kill time has come or the summary is read.
  void kill_when_due(Clock::time_point now);
  // What the listener asked for until an interrupt, then the kill time until the kill.
  std::optional<Clock::time_point> wake_time(std::optional<Clock::time_point> asked) const;
  void write_program();
  void read_output(ExchangeListener& listener);
  void read_error();
  void keep_error_output(std::string_view bytes);

  ClaspProcess& process_;
  const ProgramParts program_;
  const WakeSignal& wake_;
  ClaspOutputParser& parser_;
  std::string& error_tail_;  // the last bytes of the error output of every round
  const bool log_errors_;
  std::size_t part_ = 0;                      // of the program being written
  std::size_t written_ = 0;                   // of that part
  std::optional<Clock::time_point> kill_at_;  // set by an interrupt
  bool killed_ = false;
};

}  // namespace tessaryn::cp_sat::engine
