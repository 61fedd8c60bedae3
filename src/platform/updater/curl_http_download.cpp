/*
 * Downloads a whole answer into memory through libcurl and turns each failure into a message. A
 * call first checks the URL, then sets up a handle of its own and blocks in curl_easy_perform,
 * which hands the body to the write callback chunk by chunk. The callback and the call share one
 * Transfer on the call's stack, and the flags left there help to tell afterwards why a transfer
 * ended. The size limit is applied to the announced length by libcurl and to the bytes received by
 * the callback.
 */
#include <curl/curl.h>

#include <memory>
#include <string>

#include "src/platform/updater/http_download.hpp"

namespace tessaryn::app {
namespace {

// What one call of `get` shares with `receive`. The observer and the handle are borrowed and have
// to outlive the transfer.
struct Transfer {
  const DownloadObserver& observer;
  std::uint64_t max_bytes;
  CURL* handle;
  std::string body{};
  bool started = false;
  bool too_large = false;
};

// Called by libcurl for each piece of the body. Returning a count other than the one handed in
// makes libcurl abort the transfer.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  if (!transfer.started) {
    transfer.started = true;
    curl_off_t announced = -1;
    // The headers have been read by the time the first chunk comes, so the length is known if the
    // server sent one; -1 stands for none.
    curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    transfer.observer.started(announced >= 0 ? std::optional<std::uint64_t>(announced)
                                             : std::nullopt);
  }
  // An answer may announce no length, so the real bytes are counted too. The test comes before the
  // append, which keeps the body within the limit: with a limit of 10 and 8 bytes held, a chunk of
  // 4 is refused, while one of 2 still fits.
  if (transfer.body.size() + length > transfer.max_bytes) {
    transfer.too_large = true;
    return 0;
  }
  transfer.body.append(data, length);
  transfer.observer.progress(length);
  return length;
}

// Picks the largest unit that divides the duration evenly: 120000 ms gives "2 min", 90000 ms "90
// s" and 1500 ms "1500 ms".
std::string duration_text(std::chrono::milliseconds duration) {
  using std::chrono::duration_cast;
  if (duration % std::chrono::seconds(1) != duration.zero()) {
    return std::to_string(duration.count()) + " ms";
  }
  if (duration % std::chrono::minutes(1) != duration.zero()) {
    return std::to_string(duration_cast<std::chrono::seconds>(duration).count()) + " s";
  }
  return std::to_string(duration_cast<std::chrono::minutes>(duration).count()) + " min";
}

// Whether `url` may be fetched: HTTPS, or (when allowed) plain http to 127.0.0.1.
bool permitted(const std::string& url, bool allow_loopback_http) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  char* scheme = nullptr;
  char* host = nullptr;
  curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0);
  curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0);
  // The parts are copied before libcurl's own strings are freed, and a part that could not be read
  // becomes an empty string, because a std::string cannot be made from null.
  const std::string scheme_text = scheme != nullptr ? scheme : "";
  const std::string host_text = host != nullptr ? host : "";
  curl_free(scheme);
  curl_free(host);
  if (scheme_text == "https") return !host_text.empty();
  // The host is compared as text, so "localhost" is refused even when loopback is allowed.
  return allow_loopback_http && scheme_text == "http" && host_text == "127.0.0.1";
}

class CurlDownloader final : public HttpDownloader {
 public:
  explicit CurlDownloader(bool allow_loopback_http) : allow_loopback_http_(allow_loopback_http) {}

  std::expected<std::string, std::string> get(const std::string& url, const DownloadLimits& limits,
                                              const DownloadObserver& observer) override {
    if (!permitted(url, allow_loopback_http_)) {
      return std::unexpected("updates are fetched over HTTPS only, not from " + url);
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) return std::unexpected(std::string("the download could not be started"));
    Transfer transfer{.observer = observer, .max_bytes = limits.max_bytes, .handle = handle.get()};
    char error[CURL_ERROR_SIZE] = "";
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, allow_loopback_http_ ? "http,https" : "https");
    // Redirects stay on HTTPS even when the first request was allowed to use plain http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Makes an HTTP status of 400 or above an error; otherwise the server's error page would be
    // returned as the body.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 15L);
    // Covers the whole transfer, connecting and redirects included. The deadline must be above 0,
    // which libcurl takes as no limit.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.deadline.count()));
    // Refused on its announced length, before the body.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
    // A transfer slower than 1 KB/s for 30 s is given up.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1024L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Tessaryn updater");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    const CURLcode result = curl_easy_perform(h);
    // Asked first because a transfer stopped by `receive` comes back as a plain write error, which
    // would hide the real reason.
    if (transfer.too_large || result == CURLE_FILESIZE_EXCEEDED) {
      return std::unexpected(url + " is larger than " + std::to_string(limits.max_bytes) +
                             " bytes");
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
      return std::unexpected("could not fetch " + url + ": no complete answer within " +
                             duration_text(limits.deadline));
    }
    if (result != CURLE_OK) {
      return std::unexpected("could not fetch " + url + ": " +
                             (error[0] != '\0' ? error : curl_easy_strerror(result)));
    }
    // An empty body may never reach `receive`, so its start is reported here.
    if (!transfer.started) observer.started(0);
    return std::move(transfer.body);
  }

 private:
  bool allow_loopback_http_;
};

}  // namespace

std::unique_ptr<HttpDownloader> make_https_downloader(bool allow_loopback_http) {
  return std::make_unique<CurlDownloader>(allow_loopback_http);
}

}  // namespace tessaryn::app
