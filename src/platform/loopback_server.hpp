#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "concurrency/src/thread_safety.hpp"
#include "src/commands/invocation.hpp"
#include "src/platform/assets/asset_table.hpp"
#include "src/platform/event_hub.hpp"
#include "src/platform/listening_socket.hpp"
#include "src/platform/loopback_access.hpp"
#include "src/platform/loopback_connection.hpp"
#include "src/platform/loopback_reception.hpp"
#include "src/system/ready_flag.hpp"

namespace tessaryn::app {

// Hands one call to the command layer; `not_found` is called (once, on any thread) when the
// command layer does not know the name.
using SubmitCommand = std::function<void(Invocation call, std::function<void()> not_found)>;

// The HTTP transport on 127.0.0.1: the embedded interface under GET, one command per
// POST /ipc/<command>, channels and their event stream (GET /ipc/events: a path no page route can
// take).
//
// A new connection waits in the reception, which holds no thread for it, until the head of its
// first request has arrived (or is answered 408 after a short deadline). A connection whose
// head shows the token then gets a thread of its own, so that no open event stream, slow
// sender or idle connection keeps another connection's command waiting; one without the token
// gets one request on a thread from a small number of its own, and is closed after it. So
// connections that have not shown the token never take the room of those that have.
// cpp-httplib parses and answers each request; the token, Host, Origin and the declared body
// are checked from the head, before any of the body is read, and a body is counted as it
// arrives. A request must arrive whole within its deadline, or the connection is answered 408
// and closed; connections and event streams beyond their limits are answered 503 at once.
class LoopbackServer {
 public:
  // Request bodies above this size are refused with 413.
  static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;
  // JSON values in one command's body, one more answered 400. The parsed form of a value costs
  // a hundred bytes and more however short its text (`[]`), so the count, not the size, bounds
  // what parsing a body may take; the page's largest arguments hold a few thousand values.
  static constexpr std::size_t kMaxBodyValues = 100'000;
  // Open connections that have shown the token, event streams among them.
  static constexpr std::size_t kMaxConnections = 256;
  // Requests without the token answered at once.
  static constexpr std::size_t kMaxTokenlessRequests = 32;
  // Connections accepted by the system and not yet by the server.
  static constexpr int kListenBacklog = 512;
  // How new connections wait for their first request, and how ending ones close.
  static constexpr LoopbackReception::Limits kReceptionLimits{
      .head_deadline = std::chrono::seconds(2),
      .head_bytes = 64 * 1024,
      .waiting = 512,
      .drain_time = std::chrono::seconds(5),
      .drain_bytes = 4 * kMaxBodyBytes,
      .draining = 256};
  // The limits each connection works within; the byte budget leaves room for the framing of a
  // chunked body.
  static constexpr ConnectionLimits kConnectionLimits{
      .request_deadline = std::chrono::seconds(10),
      .write_timeout = std::chrono::seconds(10),
      .request_bytes = 2 * kMaxBodyBytes + 1024 * 1024};
  // A connection waits this long for its next request before it is closed.
  static constexpr std::chrono::seconds kIdleTimeout{5};
  // Requests served on one connection before it is closed.
  static constexpr std::size_t kRequestsPerConnection = 100;
  // An event stream with nothing to say sends a comment this often.
  static constexpr std::chrono::seconds kEventKeepAlive{15};

  LoopbackServer(const AssetTable& assets, SubmitCommand submit);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Binds 127.0.0.1:port (0: any free port) and fixes the token; gives the port bound.
  std::expected<std::uint16_t, std::string> bind(std::uint16_t port, std::string token);
  // Serves until `stop`; call after `bind`. Returns once every connection has ended.
  void run();
  // From now on commands are answered 503; those already taken still get their answers.
  void refuse_commands();
  // Ends `run`: no connection is taken any more, event streams close, calls still waiting are
  // answered 503; answers being written get `answer_grace` to finish before they are given up.
  void stop(std::chrono::milliseconds answer_grace = {});

  // Where channel messages go; commands read their channel arguments against it.
  const std::shared_ptr<EventHub>& events() const { return events_; }

  // An answer with a text body.
  struct PlainAnswer {
    int status = 0;
    std::string text;
  };

 private:
  class Routes;
  // A request being served: its connection, and the refusal its head alone calls for, if any.
  struct Serving {
    LoopbackConnection* connection = nullptr;
    std::optional<PlainAnswer> refusal;
  };

  void install_routes();
  void start_connection(LoopbackReception::Arrival arrival) EXCLUDES(mutex_);
  // True when the connection ends after an answer (what its peer still sends is drained).
  bool serve_connection(LoopbackConnection& connection, bool shows_token);
  void wait_until_all_closed() EXCLUDES(mutex_);
  LoopbackConnection* connection_of(const httplib::Request& request) EXCLUDES(mutex_);
  std::optional<PlainAnswer> refusal_of(const httplib::Request& request) EXCLUDES(mutex_);
  // The body of a command request, counted as it arrives, or the answer that refuses it.
  std::expected<std::string, PlainAnswer> read_body(const httplib::Request& request,
                                                    const httplib::ContentReader& read_content,
                                                    const httplib::Response& response);

  const AssetTable& assets_;
  SubmitCommand submit_;
  std::shared_ptr<EventHub> events_ = std::make_shared<EventHub>();
  std::unique_ptr<Routes> routes_;
  // The five below are set by `bind`, before `run` starts any thread, and only read after.
  std::optional<ListeningSocket> listening_;
  std::unique_ptr<LoopbackAccess> access_;
  std::unique_ptr<LoopbackReception> reception_;
  // Raised by `stop`: every wait of the server for a peer ends.
  std::optional<ReadyFlag> stopped_;
  // Raised once the answers still being written after the stop are given up.
  std::optional<ReadyFlag> abandoned_;
  // Set by `stop` and `refuse_commands` from any thread.
  std::atomic<bool> stopping_{false};
  std::atomic<bool> refusing_commands_{false};
  std::atomic<std::chrono::milliseconds::rep> answer_grace_ms_{0};

  concurrency::Mutex mutex_;
  // The connections open (each on a thread of its own), those with the token and those
  // without apart, and the request each one is serving.
  std::size_t open_connections_ GUARDED_BY(mutex_) = 0;
  std::size_t tokenless_requests_ GUARDED_BY(mutex_) = 0;
  std::map<const httplib::Request*, Serving> requests_ GUARDED_BY(mutex_);
  std::condition_variable all_closed_;
};

// "Tessaryn listening on http://127.0.0.1:PORT/?token=TOKEN".
std::string listening_line(std::uint16_t port, const std::string& token);

}  // namespace tessaryn::app
