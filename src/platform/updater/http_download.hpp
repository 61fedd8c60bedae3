#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessaryn::app {

// What a download reports while it runs.
struct DownloadObserver {
  // Once, when the answer starts: its announced length, if any.
  std::function<void(std::optional<std::uint64_t> content_length)> started = [](auto) {};
  // For every chunk received.
  std::function<void(std::uint64_t chunk_length)> progress = [](auto) {};
};

// How much one download may take.
struct DownloadLimits {
  // The body's size; an answer that announces more is refused before its body is read.
  std::uint64_t max_bytes = 0;
  // From the request to the body's last byte, however fast the server trickles.
  std::chrono::milliseconds deadline{0};
};

// Fetches whole answers of GET requests.
class HttpDownloader {
 public:
  virtual ~HttpDownloader() = default;
  // The body of `url` within `limits`; fails on any answer but success.
  virtual std::expected<std::string, std::string> get(const std::string& url,
                                                      const DownloadLimits& limits,
                                                      const DownloadObserver& observer) = 0;
};

// Over libcurl, HTTPS only (redirects too). `allow_loopback_http` also lets plain http reach
// 127.0.0.1: for tests against a loopback server, never in the program.
std::unique_ptr<HttpDownloader> make_https_downloader(bool allow_loopback_http = false);

}  // namespace tessaryn::app
