#pragma once

// The streams of one clasp child while it runs: the program goes to its input, its output to
// the round's parser and its error output to a tail kept for the failure text, all while the
// wake signal of the solve is watched.

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"

namespace tessaryn::cp_sat::engine {

class ClaspExchange;
class ClaspProcess;
class WakeSignal;

// What a clasp child reads on its standard input, handed out as the child takes it.
class ClaspInput {
 public:
  // The bytes to send next; empty once everything has been sent.
  virtual std::string_view pending() = 0;
  // The first `count` bytes of what `pending` gave last have been sent.
  virtual void sent(std::size_t count) = 0;

 protected:
  ~ClaspInput() = default;
};

// The parts of a program, one after the other.
class ProgramPartsInput final : public ClaspInput {
 public:
  explicit ProgramPartsInput(ProgramParts parts) : parts_(parts) {}

  std::string_view pending() override;
  void sent(std::size_t count) override;

 private:
  const ProgramParts parts_;
  std::size_t part_ = 0;     // being sent
  std::size_t written_ = 0;  // of that part
};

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

// Drives one clasp child's streams until it has closed its output and error streams, or until
// clasp itself has ended: what it printed is read, and what it started may hold the streams
// open for as long as it likes. After an interrupt, the streams are read a little longer, for a
// wrapper script that ends at the signal before the real clasp has printed its last model. The
// kill time of an interrupt belongs to this exchange, so a new round starts without one.
class ClaspExchange {
 public:
  using Clock = std::chrono::steady_clock;

  // The program's text, the parser and the error tail must outlive the exchange; `log_errors`
  // copies the error output to this process's standard error.
  ClaspExchange(ClaspProcess& process, ProgramParts program, const WakeSignal& wake,
                ClaspOutputParser& parser, std::string& error_tail, bool log_errors);
  // The same with the program from `input`, which must outlive the exchange.
  ClaspExchange(ClaspProcess& process, ClaspInput& input, const WakeSignal& wake,
                ClaspOutputParser& parser, std::string& error_tail, bool log_errors);

  // Until the output has ended, then finishes the parser; an error when waiting fails (the
  // process object then kills and reaps the child).
  std::expected<void, std::string> run(ExchangeListener& listener);
  // Asks the child to end: the signal, no more program, and SIGKILL once the grace time is over.
  void interrupt(int signal, Clock::time_point now);
  bool interrupted() const { return kill_at_.has_value(); }
  // When the child must have ended: the kill time of the interrupt, or a grace time from now.
  Clock::time_point exit_deadline() const;
  // Once the child has been waited for: how it ended and what it printed first ("it exited
  // with status 1 and printed nothing").
  std::string ending() const;

 private:
  // What has something after a wait.
  struct Ready {
    bool wake = false;
    bool input = false;
    bool output = false;
    bool error = false;
    bool exited = false;
  };

  std::expected<void, std::string> exchange(ExchangeListener& listener);
  // Until a stream or the wake signal has something, or `wake_at`; nothing on a signal.
  std::expected<Ready, std::string> wait(std::optional<Clock::time_point> wake_at,
                                         Clock::time_point now) const;
  // SIGKILL once the kill time has come or the summary is read.
  void kill_when_due(Clock::time_point now);
  // What the listener asked for until an interrupt, then the kill time until the kill; no later
  // than the end of reading once the child has ended, nor than the next look at whether it
  // has where the system cannot say so.
  std::optional<Clock::time_point> wake_time(std::optional<Clock::time_point> asked,
                                             Clock::time_point now) const;
  // Once the child has ended: when reading ends.
  Clock::time_point read_until() const;
  void on_child_ended(ExchangeListener& listener);
  void write_program();
  // Each true when it read something.
  bool read_output(ExchangeListener& listener);
  bool read_error();
  void keep_error_output(std::string_view bytes);

  ClaspProcess& process_;
  std::optional<ProgramPartsInput> parts_;  // the program, when given as its parts
  ClaspInput& input_;
  const WakeSignal& wake_;
  ClaspOutputParser& parser_;
  std::string& error_tail_;  // the last bytes of the error output of every round
  const bool log_errors_;
  std::optional<Clock::time_point> kill_at_;  // set by an interrupt
  bool killed_ = false;
  std::optional<Clock::time_point> ended_at_;  // when the child was seen ended
};

}  // namespace tessaryn::cp_sat::engine
