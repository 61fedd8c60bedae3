// Attacks a running `tessaryn --serve` (the build's, or the one TESSARYN_BINARY names) as a
// process on the same machine without the token would, and prints what the page and the
// program go through meanwhile:
//   - connections without the token that hold their heads back (one byte every interval) and
//     connect again as soon as they are closed, while the page calls list_schools twice a
//     second: how many calls are answered and how fast, the program's resident memory and
//     threads;
//   - request bodies without the token, sent whole but one byte short or chunked: the
//     program's resident memory.
//
// tessaryn_tokenless_siege [--connections N] [--interval-ms MS] [--seconds S]
//   (defaults: 300 connections, a byte every 4000 ms, 60 s)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "src/tests/end_to_end/command_call.hpp"
#include "src/tests/end_to_end/raw_connection.hpp"
#include "src/tests/end_to_end/running_program.hpp"
#include "src/tests/end_to_end/tokenless_siege.hpp"

namespace tessaryn::app::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Options {
  std::size_t connections = 300;
  std::chrono::milliseconds interval{4000};
  std::chrono::seconds duration{60};
};

Options read_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const long value = std::atol(argv[i + 1]);
    if (name == "--connections") {
      options.connections = static_cast<std::size_t>(value);
    } else if (name == "--interval-ms") {
      options.interval = std::chrono::milliseconds(value);
    } else if (name == "--seconds") {
      options.duration = std::chrono::seconds(value);
    } else {
      std::cerr << "unknown option " << name << "\n";
      std::exit(2);
    }
  }
  return options;
}

// Resident memory (bytes) and threads of a process, from /proc.
struct Footprint {
  double resident_mb = 0;
  long threads = 0;
};

Footprint footprint_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  Footprint footprint;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) footprint.resident_mb = std::atof(line.c_str() + 6) / 1024.0;
    if (line.starts_with("Threads:")) footprint.threads = std::atol(line.c_str() + 8);
  }
  return footprint;
}

// The largest footprint seen while `work` runs, sampled every 100 ms.
template <typename Work>
Footprint largest_during(pid_t pid, Work work) {
  Footprint largest = footprint_of(pid);
  bool done = false;
  std::thread sampler([&] {
    while (!done) {
      const Footprint now = footprint_of(pid);
      largest.resident_mb = std::max(largest.resident_mb, now.resident_mb);
      largest.threads = std::max(largest.threads, now.threads);
      std::this_thread::sleep_for(100ms);
    }
  });
  work();
  done = true;
  sampler.join();
  return largest;
}

void print_memory(const char* what, const Footprint& before, const Footprint& largest) {
  std::printf("%s: resident %.1f MB before, at most %.1f MB (%+.1f MB); threads at most %ld\n",
              what, before.resident_mb, largest.resident_mb,
              largest.resident_mb - before.resident_mb, largest.threads);
}

void besiege(const RunningProgram& program, const Options& options) {
  std::printf("siege: %zu connections without the token, a head byte every %lld ms, %lld s\n",
              options.connections, static_cast<long long>(options.interval.count()),
              static_cast<long long>(options.duration.count()));
  const Footprint before = footprint_of(program.pid());
  std::vector<double> latencies;
  std::size_t asked = 0;
  std::size_t closed = 0;
  const Footprint largest = largest_during(program.pid(), [&] {
    TokenlessSiege siege(program, options.connections, options.interval);
    const auto end = Clock::now() + options.duration;
    for (auto next = Clock::now(); next < end; next += 500ms) {
      std::this_thread::sleep_until(next);
      ++asked;
      const auto started = Clock::now();
      if (call(program, "list_schools", "{}", 10s).status == 200) {
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - started).count());
      }
    }
    closed = siege.closed_by_program();
  });
  std::sort(latencies.begin(), latencies.end());
  const double median = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  const double slowest = latencies.empty() ? 0 : latencies.back();
  std::printf("list_schools: %zu of %zu answered, median %.0f ms, slowest %.0f ms\n",
              latencies.size(), asked, median, slowest);
  std::printf("the program closed siege connections %zu times\n", closed);
  print_memory("program", before, largest);
}

// `count` connections without the token at once, each sending `request` whole and then
// holding the connection open for a while.
void send_bodies(const RunningProgram& program, const char* what, std::size_t count,
                 const std::string& request) {
  const Footprint before = footprint_of(program.pid());
  const Footprint largest = largest_during(program.pid(), [&] {
    std::vector<std::thread> senders;
    for (std::size_t i = 0; i < count; ++i) {
      senders.emplace_back([&] {
        RawConnection connection(program);
        connection.send(request);
        std::this_thread::sleep_for(3s);
      });
    }
    for (std::thread& sender : senders) sender.join();
  });
  print_memory(what, before, largest);
}

std::string chunked_body(std::size_t total, std::size_t chunk) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", chunk);
  std::string body;
  for (std::size_t sent = 0; sent < total; sent += chunk)
    body += size + std::string(chunk, ' ') + "\r\n";
  return body + "0\r\n\r\n";
}

int measure(int argc, char** argv) {
  const Options options = read_options(argc, argv);
  TemporaryFolder folder;
  RunningProgram program(folder.path() / "data");
  if (program.port() <= 0) {
    std::cerr << "the program did not start: " << program.error_output() << "\n";
    return 1;
  }
  besiege(program, options);

  constexpr std::size_t kMebibyte = 1024 * 1024;
  const std::string head = "POST /ipc/list_schools HTTP/1.1\r\n" + host_header(program) +
                           "Content-Type: application/json\r\n";
  send_bodies(program, "48 bodies of 16 MiB one byte short, without the token", 48,
              head + "Content-Length: " + std::to_string(16 * kMebibyte) + "\r\n\r\n" +
                  std::string(16 * kMebibyte - 1, ' '));
  send_bodies(
      program, "32 chunked bodies of 32 MiB, without the token", 32,
      head + "Transfer-Encoding: chunked\r\n\r\n" + chunked_body(32 * kMebibyte, kMebibyte));
  return program.stop() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tessaryn::app::testing

int main(int argc, char** argv) { return tessaryn::app::testing::measure(argc, argv); }
