// The exchange with one clasp child: a poll over the wake signal and the child's three
// streams, writing the program in chunks as the child reads it and reading whatever it prints,
// until the child has closed its output and error streams.

#include "cp_sat/src/engine/clasp_exchange.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/engine/text.hpp"
#include "cp_sat/src/engine/wake_signal.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

constexpr auto kGraceAfterInterrupt = std::chrono::seconds(1);
// How long the streams are read after an interrupted child has ended.
constexpr auto kReadAfterInterruptedEnd = std::chrono::milliseconds(200);
// Where the system gives no descriptor for a child's end, how often it is looked at.
constexpr auto kEndPollInterval = std::chrono::milliseconds(20);
constexpr std::size_t kErrorTailBytes = 4096;
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;
constexpr std::size_t kReadChunk = std::size_t{1} << 16;
// Reads of the streams once the child has ended: two pipes of the largest capacity a user may
// give them.
constexpr std::size_t kDrainReads = 2 * (std::size_t{1} << 20) / kReadChunk;

}  // namespace

std::string_view ProgramPartsInput::pending() {
  while (part_ < parts_.size() && written_ == parts_[part_].size()) {
    ++part_;
    written_ = 0;
  }
  return part_ < parts_.size() ? parts_[part_].substr(written_) : std::string_view();
}

void ProgramPartsInput::sent(std::size_t count) { written_ += count; }

ClaspExchange::ClaspExchange(ClaspProcess& process, ProgramParts program, const WakeSignal& wake,
                             ClaspOutputParser& parser, std::string& error_tail, bool log_errors)
    : process_(process),
      parts_(std::in_place, program),
      input_(*parts_),
      wake_(wake),
      parser_(parser),
      error_tail_(error_tail),
      log_errors_(log_errors) {}

ClaspExchange::ClaspExchange(ClaspProcess& process, ClaspInput& input, const WakeSignal& wake,
                             ClaspOutputParser& parser, std::string& error_tail, bool log_errors)
    : process_(process),
      input_(input),
      wake_(wake),
      parser_(parser),
      error_tail_(error_tail),
      log_errors_(log_errors) {}

std::expected<void, std::string> ClaspExchange::run(ExchangeListener& listener) {
  std::expected<void, std::string> result = exchange(listener);
  parser_.finish(listener);
  return result;
}

void ClaspExchange::interrupt(int signal, Clock::time_point now) {
  process_.send_signal(signal);
  process_.close_input();
  kill_at_ = now + kGraceAfterInterrupt;
}

ClaspExchange::Clock::time_point ClaspExchange::exit_deadline() const {
  return kill_at_.value_or(Clock::now() + kGraceAfterInterrupt);
}

std::string ClaspExchange::ending() const {
  const std::optional<int> status = process_.wait_status();
  const std::string how = status ? describe_wait_status(*status) : "ended";
  const std::string printed = parser_.output_start();
  return "it " + how +
         (printed == "nothing" ? " and printed nothing" : " after printing " + printed);
}

std::expected<void, std::string> ClaspExchange::exchange(ExchangeListener& listener) {
  while (process_.output_fd() >= 0 || process_.error_fd() >= 0) {
    const Clock::time_point now = Clock::now();
    const std::optional<Clock::time_point> asked = listener.on_tick(*this, now);
    kill_when_due(now);
    if (ended_at_ && now >= read_until()) break;
    const std::expected<Ready, std::string> ready = wait(wake_time(asked, now), now);
    if (!ready) return std::unexpected(ready.error());
    if (ready->wake) {
      wake_.drain();
      listener.on_wake();
    }
    if (ready->input) write_program();
    if (ready->output) read_output(listener);
    if (ready->error) read_error();
    if (!ended_at_ && (ready->exited || (process_.exit_fd() < 0 && process_.ended()))) {
      on_child_ended(listener);
    }
  }
  return {};
}

void ClaspExchange::on_child_ended(ExchangeListener& listener) {
  ended_at_ = Clock::now();
  process_.close_input();
  // All that the child printed is in the pipes now, at most a pipe's capacity each; a helper
  // that goes on writing is not followed further.
  for (std::size_t reads = 0;
       reads < kDrainReads && ((process_.output_fd() >= 0 && read_output(listener)) ||
                               (process_.error_fd() >= 0 && read_error()));
       ++reads) {
  }
}

ClaspExchange::Clock::time_point ClaspExchange::read_until() const {
  if (!kill_at_) return *ended_at_;
  return std::min(*kill_at_, *ended_at_ + kReadAfterInterruptedEnd);
}

std::expected<ClaspExchange::Ready, std::string> ClaspExchange::wait(
    std::optional<Clock::time_point> wake_at, Clock::time_point now) const {
  pollfd fds[5];
  nfds_t count = 0;
  auto watch = [&](int fd, short events) {
    if (fd < 0) return -1;
    fds[count] = {fd, events, 0};
    return static_cast<int>(count++);
  };
  const int wake_slot = watch(wake_.fd(), POLLIN);
  const int output_slot = watch(process_.output_fd(), POLLIN);
  const int error_slot = watch(process_.error_fd(), POLLIN);
  const int input_slot = watch(process_.input_fd(), POLLOUT);
  const int exit_slot = ended_at_ ? -1 : watch(process_.exit_fd(), POLLIN);
  auto ready = [&](int slot) { return slot >= 0 && fds[slot].revents != 0; };

  timespec timeout{};
  if (wake_at) {
    const auto wait = std::max(Clock::duration::zero(), *wake_at - now);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    timeout.tv_sec = static_cast<time_t>(nanos / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
  }
  if (::ppoll(fds, count, wake_at ? &timeout : nullptr, nullptr) < 0) {
    if (errno == EINTR) return Ready{};
    return std::unexpected(concat("cannot wait for clasp: ", std::strerror(errno)));
  }
  return Ready{.wake = ready(wake_slot),
               .input = ready(input_slot),
               .output = ready(output_slot),
               .error = ready(error_slot),
               .exited = ready(exit_slot)};
}

void ClaspExchange::kill_when_due(Clock::time_point now) {
  // Once its summary is read, clasp's exit is not waited for: freeing a large program's memory
  // takes it a fraction of a second. A logged search waits for the statistics that follow.
  const bool said_all = parser_.summary_read() && !log_errors_;
  if (!killed_ && ((kill_at_ && now >= *kill_at_) || said_all)) {
    process_.send_signal(SIGKILL);
    killed_ = true;
  }
}

std::optional<ClaspExchange::Clock::time_point> ClaspExchange::wake_time(
    std::optional<Clock::time_point> asked, Clock::time_point now) const {
  std::optional<Clock::time_point> wake = !kill_at_ ? asked : !killed_ ? kill_at_ : std::nullopt;
  auto no_later_than = [&](Clock::time_point limit) {
    wake = wake ? std::min(*wake, limit) : limit;
  };
  if (ended_at_) {
    no_later_than(read_until());
  } else if (process_.exit_fd() < 0) {
    no_later_than(now + kEndPollInterval);
  }
  return wake;
}

void ClaspExchange::write_program() {
  const std::string_view pending = input_.pending();
  ssize_t sent = 0;
  if (!pending.empty()) {
    sent = ::send(process_.input_fd(), pending.data(), std::min(kWriteChunk, pending.size()),
                  MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) input_.sent(static_cast<std::size_t>(sent));
  }
  // A failed write means the child has gone; its output tells why.
  if ((sent < 0 && errno != EAGAIN && errno != EINTR) || input_.pending().empty()) {
    process_.close_input();
  }
}

bool ClaspExchange::read_output(ExchangeListener& listener) {
  char buffer[kReadChunk];
  const ssize_t got = ::read(process_.output_fd(), buffer, sizeof buffer);
  if (got > 0) {
    parser_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), listener);
    return true;
  }
  if (got == 0 || (errno != EAGAIN && errno != EINTR)) process_.close_output();
  return false;
}

bool ClaspExchange::read_error() {
  char buffer[kReadChunk];
  const ssize_t got = ::read(process_.error_fd(), buffer, sizeof buffer);
  if (got > 0) {
    keep_error_output(std::string_view(buffer, static_cast<std::size_t>(got)));
    return true;
  }
  if (got == 0 || (errno != EAGAIN && errno != EINTR)) process_.close_error();
  return false;
}

void ClaspExchange::keep_error_output(std::string_view bytes) {
  if (log_errors_) std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  error_tail_.append(bytes);
  if (error_tail_.size() > kErrorTailBytes) {
    error_tail_.erase(0, error_tail_.size() - kErrorTailBytes);
  }
}

}  // namespace tessaryn::cp_sat::engine
