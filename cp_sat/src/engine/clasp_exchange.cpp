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
constexpr std::size_t kErrorTailBytes = 4096;
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

}  // namespace

ClaspExchange::ClaspExchange(ClaspProcess& process, ProgramParts program, const WakeSignal& wake,
                             ClaspOutputParser& parser, std::string& error_tail, bool log_errors)
    : process_(process),
      program_(program),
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

std::expected<void, std::string> ClaspExchange::exchange(ExchangeListener& listener) {
  while (process_.output_fd() >= 0 || process_.error_fd() >= 0) {
    const Clock::time_point now = Clock::now();
    const std::optional<Clock::time_point> asked = listener.on_tick(*this, now);
    kill_when_due(now);
    const std::expected<Ready, std::string> ready = wait(wake_time(asked), now);
    if (!ready) return std::unexpected(ready.error());
    if (ready->wake) {
      wake_.drain();
      listener.on_wake();
    }
    if (ready->input) write_program();
    if (ready->output) read_output(listener);
    if (ready->error) read_error();
  }
  return {};
}

std::expected<ClaspExchange::Ready, std::string> ClaspExchange::wait(
    std::optional<Clock::time_point> wake_at, Clock::time_point now) const {
  pollfd fds[4];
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
               .error = ready(error_slot)};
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
    std::optional<Clock::time_point> asked) const {
  if (!kill_at_) return asked;
  if (!killed_) return kill_at_;
  return std::nullopt;
}

void ClaspExchange::write_program() {
  while (part_ < program_.size() && written_ == program_[part_].size()) {
    ++part_;
    written_ = 0;
  }
  ssize_t sent = 0;
  if (part_ < program_.size()) {
    const std::size_t chunk = std::min(kWriteChunk, program_[part_].size() - written_);
    sent = ::send(process_.input_fd(), program_[part_].data() + written_, chunk,
                  MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) written_ += static_cast<std::size_t>(sent);
  }
  const bool all_written = part_ + 1 >= program_.size() && written_ == program_.back().size();
  // A failed write means the child has gone; its output tells why.
  if (part_ >= program_.size() || all_written || (sent < 0 && errno != EAGAIN && errno != EINTR)) {
    process_.close_input();
  }
}

void ClaspExchange::read_output(ExchangeListener& listener) {
  char buffer[kReadChunk];
  const ssize_t got = ::read(process_.output_fd(), buffer, sizeof buffer);
  if (got > 0) {
    parser_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), listener);
  } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
    process_.close_output();
  }
}

void ClaspExchange::read_error() {
  char buffer[kReadChunk];
  const ssize_t got = ::read(process_.error_fd(), buffer, sizeof buffer);
  if (got > 0) {
    keep_error_output(std::string_view(buffer, static_cast<std::size_t>(got)));
  } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
    process_.close_error();
  }
}

void ClaspExchange::keep_error_output(std::string_view bytes) {
  if (log_errors_) std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  error_tail_.append(bytes);
  if (error_tail_.size() > kErrorTailBytes) {
    error_tail_.erase(0, error_tail_.size() - kErrorTailBytes);
  }
}

}  // namespace tessaryn::cp_sat::engine
