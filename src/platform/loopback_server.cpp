/*
 * Answers HTTP on the loopback interface in two stages: the reception gathers a connection's first
 * head on the thread that called `run`, then a detached thread serves that connection through
 * cpp-httplib. For each parsed request `judge_head` decides from the head alone, and its verdict
 * is kept in `requests_` under the request's address, where the handlers find it before they read
 * a body. `mutex_` guards that map and the two connection counters. `bind` must succeed before
 * `run` can serve; `stop` ends the reception, and `run` and the destructor return only when both
 * counters are zero, because the detached threads use this object.
 */
#include "src/platform/loopback_server.hpp"

#include <httplib.h>

#include <future>
#include <string_view>

#include "json/src/parser.hpp"
#include "src/commands/dispatcher.hpp"
#include "src/commands/reply_handle.hpp"
#include "src/system/detached_thread.hpp"

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

constexpr const char* kJson = "application/json";
constexpr const char* kPlain = "text/plain";

// Carries a command's outcome from whichever thread settles it to the POST handler waiting on the
// future. The body is JSON text already and is sent unchanged.
struct HttpAnswer {
  int status = 200;
  std::string body;
};

// The view points into the request's own header storage, so it must not outlive that header. An
// absent header gives nullopt while an empty one gives an empty view; `judge_head` needs the
// difference, since an empty Content-Length is refused with 400.
std::optional<std::string_view> header(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  const auto found = request.headers.find(name);
  return std::string_view(found->second);
}

// The body is never empty, because of the added line break; the error handler relies on that to
// leave such an answer alone.
void answer_plain(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text + "\n", kPlain);
}

// The text of an answer cpp-httplib gives by itself.
std::string library_error_text(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 404:
      return "not found";
    // `judge_head` and `read_body` take this text too, so a declared length and a counted body
    // that are too large read the same to the client.
    case 413:
      return "request too large: a body may have at most " +
             std::to_string(LoopbackServer::kMaxBodyBytes) + " bytes";
    case 414:
      return "request line too long";
    default:
      return "request failed";
  }
}

// A Content-Length value: decimal digits only.
std::optional<std::uint64_t> byte_count(std::string_view text) {
  // Eighteen digits give at most 999,999,999,999,999,999, which fits 64 bits, so the loop cannot
  // overflow. Leading zeros count towards the eighteen.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t count = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    count = count * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  return count;
}

// POST /ipc/<name>: a command, or "channel".
bool is_command_path(std::string_view path) {
  constexpr std::string_view kPrefix = "/ipc/";
  // "/ipc/open" passes; "/ipc/" has no name and "/ipc/a/b" has a second slash, so both fail. The
  // POST route's pattern accepts the same shape.
  return path.starts_with(kPrefix) && path.size() > kPrefix.size() &&
         path.find('/', kPrefix.size()) == std::string_view::npos;
}

// cpp-httplib reads the body of a request with one of these methods before it looks for a
// route.
bool body_read_before_routing(std::string_view method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" ||
         method == "PRI";
}

// What a request's head alone calls for, before any of its body is read: a refusal, or that
// its connection ends after the answer because its body is never read.
struct HeadVerdict {
  // A refusal comes with `ends_connection` set, as the body may still be on its way. A default
  // verdict lets the request through and keeps the connection.
  std::optional<LoopbackServer::PlainAnswer> refusal;
  bool ends_connection = false;
};

// The order of the checks decides which status a request with several faults gets: a malformed
// length first, then Host and Origin, and for commands the token, the content type and the size. A
// caller without the token thus learns nothing about the later checks.
HeadVerdict judge_head(const httplib::Request& request, const LoopbackAccess& access) {
  const auto refuse = [](int status, std::string text) {
    return HeadVerdict{.refusal = LoopbackServer::PlainAnswer{status, std::move(text)},
                       .ends_connection = true};
  };
  std::optional<std::uint64_t> length;
  if (const auto text = header(request, "Content-Length")) {
    length = byte_count(*text);
    if (!length) return refuse(400, "Content-Length must be a number of bytes");
  }
  // A body sent with Transfer-Encoding declares no length, so the header's presence alone counts
  // as a body. "Content-Length: 0" counts as none.
  const bool has_body = request.has_header("Transfer-Encoding") || (length && *length > 0);
  // Every request must name this server as its host, and a page's request must come from a
  // page of this server: that keeps other sites (and rebound host names) out.
  const auto host = header(request, "Host");
  if (!host || !access.host_allowed(*host) || !access.origin_allowed(header(request, "Origin"))) {
    return refuse(403, "forbidden");
  }
  if (request.method == "POST" && is_command_path(request.path)) {
    if (!access.authorization_allowed(header(request, "Authorization").value_or(""))) {
      return refuse(401, "unauthorized");
    }
    // Creating a channel uses nothing from the body, so its content type does not matter.
    if (request.path != "/ipc/channel" &&
        !is_json_content_type(header(request, "Content-Type").value_or(""))) {
      return refuse(415, "Content-Type must be application/json");
    }
    // Only a declared length can be judged here; a chunked body passes and is counted by
    // `read_body` as it arrives.
    if (length && *length > LoopbackServer::kMaxBodyBytes) {
      return refuse(413, library_error_text(413));
    }
    return {};
  }
  if (!has_body) return {};
  // A PUT with a body is refused here, since the library would otherwise read that body only to
  // find no route. A GET with a body still gets its answer, but the connection must end: the
  // unread bytes would be taken for the next request.
  if (body_read_before_routing(request.method)) return refuse(404, library_error_text(404));
  return HeadVerdict{.refusal = std::nullopt, .ends_connection = true};
}

// The events "1" and "2" become "data: 1\n\ndata: 2\n\n", the blank line ending each event. No
// events give an empty text, which the stream's provider does not write.
std::string event_texts(const std::vector<std::string>& events) {
  std::string text;
  for (const std::string& event : events) text += "data: " + event + "\n\n";
  return text;
}

}  // namespace

// cpp-httplib's request parsing, routing and answer writing, run by the server's own
// connection threads.
class LoopbackServer::Routes final : public httplib::Server {
 public:
  using httplib::Server::process_request;

  // cpp-httplib streams a content provider only while its server looks listening; the value is
  // never used as a descriptor.
  void set_streaming(int any_descriptor) { svr_sock_ = any_descriptor; }
};

std::string listening_line(std::uint16_t port, const std::string& token) {
  return "Tessaryn listening on http://127.0.0.1:" + std::to_string(port) + "/?token=" + token;
}

// The asset table is held by reference and must outlive the server.
LoopbackServer::LoopbackServer(const AssetTable& assets, SubmitCommand submit)
    : assets_(assets), submit_(std::move(submit)), routes_(std::make_unique<Routes>()) {}

// Gives answers no grace: `abandoned_` is raised at once, then the connection threads are waited
// for. The streaming descriptor is reset only after that, when no provider can still be running.
// Without a `bind` the flags are empty and the wait ends immediately.
LoopbackServer::~LoopbackServer() {
  stop();
  if (abandoned_) abandoned_->raise();
  wait_until_all_closed();
  routes_->set_streaming(INVALID_SOCKET);
}

// `listening_` is set only after every step that can fail, so after a failed `bind` a call to
// `run` returns at once. The reception keeps a reference to `*listening_`, which therefore must
// stay in place while the reception lives.
std::expected<std::uint16_t, std::string> LoopbackServer::bind(std::uint16_t port,
                                                               std::string token) {
  auto stopped = ReadyFlag::create();
  if (!stopped) return std::unexpected(stopped.error());
  stopped_.emplace(std::move(*stopped));
  auto abandoned = ReadyFlag::create();
  if (!abandoned) return std::unexpected(abandoned.error());
  abandoned_.emplace(std::move(*abandoned));
  auto wake = ReadyFlag::create();
  if (!wake) return std::unexpected(wake.error());
  auto listening = ListeningSocket::open(port, kListenBacklog);
  if (!listening) return std::unexpected(listening.error());
  listening_.emplace(std::move(*listening));
  // The port comes from the socket, not from the argument, which may be 0 for any free port.
  access_ = std::make_unique<LoopbackAccess>(listening_->port(), std::move(token));
  reception_ = std::make_unique<LoopbackReception>(*listening_, stopped_->fd(), std::move(*wake),
                                                   kReceptionLimits);
  install_routes();
  routes_->set_streaming(stopped_->fd());
  return listening_->port();
}

void LoopbackServer::run() {
  if (!listening_) return;
  reception_->run(
      [this](LoopbackReception::Arrival arrival) { start_connection(std::move(arrival)); });
  {
    // Answers still being written get their grace, then they are given up.
    concurrency::MutexLock lock(mutex_);
    // Ends early once both counters are zero. The grace is read only now, after the reception has
    // returned, so it is the value `stop` stored before raising its flag; zero means hardly any
    // wait.
    lock.wait_for(all_closed_, std::chrono::milliseconds(answer_grace_ms_.load()), [this] {
      mutex_.assert_held();
      return open_connections_ == 0 && tokenless_requests_ == 0;
    });
  }
  abandoned_->raise();
  wait_until_all_closed();
}

void LoopbackServer::refuse_commands() { refusing_commands_ = true; }

// The grace and `stopping_` are stored before the flag is raised, so whoever the flag wakes
// already sees them. May be called before `bind`, when there is no flag yet. A later call replaces
// the grace, as the destructor's does with zero.
void LoopbackServer::stop(std::chrono::milliseconds answer_grace) {
  answer_grace_ms_ = answer_grace.count();
  stopping_ = true;
  events_->close_all();
  if (stopped_) stopped_->raise();
}

// Has no time limit of its own, so callers raise `abandoned_` first to make the remaining writes
// give up.
void LoopbackServer::wait_until_all_closed() {
  concurrency::MutexLock lock(mutex_);
  lock.wait(all_closed_, [this] {
    mutex_.assert_held();
    return open_connections_ == 0 && tokenless_requests_ == 0;
  });
}

// Runs on the reception's thread, so it only decides and hands over. The socket ends up with the
// new thread, or back in the reception to be drained after a 503.
void LoopbackServer::start_connection(LoopbackReception::Arrival arrival) {
  // Must come before `arrival.received` is moved away below. Only the head is searched, so a token
  // in body bytes that came along does not count.
  const bool shows_token =
      access_->head_shows_token(std::string_view(arrival.received).substr(0, arrival.head_size));
  const int socket = arrival.socket;
  auto connection = std::make_unique<LoopbackConnection>(
      socket, stopped_->fd(), abandoned_->fd(), kConnectionLimits, std::move(arrival.received),
      arrival.first_byte);
  concurrency::MutexLock lock(mutex_);
  // The lock is held from this check until the counter is raised, so the limit cannot be overrun.
  // With 32 requests without the token in progress the next such one gets 503, while connections
  // showing it are still taken.
  std::size_t& open = shows_token ? open_connections_ : tokenless_requests_;
  const std::size_t limit = shows_token ? kMaxConnections : kMaxTokenlessRequests;
  if (open >= limit) {
    // The answer is written without the lock, so that a slow peer does not hold up threads that
    // are finishing or looking up requests.
    lock.unlock();
    connection->answer_now(
        503, shows_token ? "too many connections are open (at most " + std::to_string(limit) + ")"
                         : "too many requests without the token are being "
                           "answered (at most " +
                               std::to_string(limit) + ")");
    return reception_->end_connection(connection->release());
  }
  // The lambda gets a plain pointer while the `unique_ptr` here keeps ownership, so a thread that
  // fails to start leaves the connection available for the 503 below.
  auto started = start_detached_thread([this, shows_token, connection = connection.get()] {
    {
      // The inner block ends the use of the connection and the reception before the counter falls.
      // At zero `run` and the destructor may go on, and this object may be destroyed.
      const std::unique_ptr<LoopbackConnection> owned(connection);
      if (serve_connection(*owned, shows_token)) reception_->end_connection(owned->release());
    }
    concurrency::MutexLock lock(mutex_);
    --(shows_token ? open_connections_ : tokenless_requests_);
    // Notified with the lock still held, so a waiter cannot return and destroy the condition
    // variable during this call.
    all_closed_.notify_all();
  });
  if (!started) {
    lock.unlock();
    connection->answer_now(503, "no thread for the connection: " + started.error());
    return reception_->end_connection(connection->release());
  }
  // The thread owns the connection now. Even if it has finished already, it waits for the lock
  // held here before counting down, so the counter goes 0, 1, 0 and never below zero.
  connection.release();
  ++open;
}

// Serves requests one after another on the connection's own thread. True asks the caller to hand
// the socket to the reception for draining; false leaves it with its owner, as there is no answer
// to protect.
bool LoopbackServer::serve_connection(LoopbackConnection& connection, bool shows_token) {
  for (std::size_t served = 1;; ++served) {
    // The reception has waited for the first request.
    if (served > 1 && !connection.wait_for_request(kIdleTimeout)) return false;
    connection.begin_request();
    // A connection that has not shown the token serves one request.
    const bool last = served == kRequestsPerConnection || !shows_token;
    bool close_asked = false;
    const httplib::Request* serving = nullptr;
    const bool answered =
        routes_->process_request(connection, last, close_asked, [&](httplib::Request& request) {
          serving = &request;
          // Over the loopback interface compressing an answer costs time and saves nothing.
          request.headers.erase("Accept-Encoding");
          // Every answer is sent whole: cpp-httplib builds each range of a multi-range request
          // in memory, a hundred copies of the page for a hundred ranges, token or not.
          request.headers.erase("Range");
          // The parsed ranges are kept apart from the header, so both have to be cleared.
          request.ranges.clear();
          Serving judged{.connection = &connection, .refusal = std::nullopt};
          HeadVerdict verdict = judge_head(request, *access_);
          judged.refusal = std::move(verdict.refusal);
          if (verdict.ends_connection) {
            connection.close_after_answer();
            // cpp-httplib then says so in its answer.
            request.headers.erase("Connection");
            // The header map can hold several values under one name, so the client's own value is
            // erased before this one is added.
            request.set_header("Connection", "close");
          }
          concurrency::MutexLock lock(mutex_);
          // The handlers receive this same request object, so its address is enough for
          // `connection_of` and `refusal_of` to find the entry.
          requests_.emplace(&request, std::move(judged));
        });
    // By now the pointer serves only as a key and must not be followed. The entry has to go before
    // the next request, which may sit at the same address, where `emplace` would keep the old
    // verdict.
    if (serving != nullptr) {
      concurrency::MutexLock lock(mutex_);
      requests_.erase(serving);
    }
    // Checked before `answered`, so that a request cut off by its deadline gets a 408 and not a
    // silent close.
    if (connection.timed_out()) {
      connection.answer_now(408,
                            "the request did not arrive whole within " +
                                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                   kConnectionLimits.request_deadline)
                                                   .count()) +
                                " s");
      return true;
    }
    if (!answered) return false;
    // A request that could not be parsed: what follows it is no request.
    if (serving == nullptr || last || close_asked || connection.closing()) return true;
  }
}

// Null when the request is not registered. The pointer stays valid throughout a handler, because
// the handler runs on the thread that owns the connection.
LoopbackConnection* LoopbackServer::connection_of(const httplib::Request& request) {
  concurrency::MutexLock lock(mutex_);
  const auto found = requests_.find(&request);
  return found != requests_.end() ? found->second.connection : nullptr;
}

// Returns a copy, usable after the lock is gone. Nullopt stands both for a request that may
// proceed and for one not registered.
std::optional<LoopbackServer::PlainAnswer> LoopbackServer::refusal_of(
    const httplib::Request& request) {
  concurrency::MutexLock lock(mutex_);
  const auto found = requests_.find(&request);
  return found != requests_.end() ? found->second.refusal : std::nullopt;
}

std::expected<std::string, LoopbackServer::PlainAnswer> LoopbackServer::read_body(
    const httplib::Request& request, const httplib::ContentReader& read_content,
    const httplib::Response& response) {
  std::string body;
  // Without a length or a chunked body a request has none.
  if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) {
    return body;
  }
  // A chunked body has no length, so nothing is reserved for it; the cap keeps a declared length
  // from reserving more than a body may hold.
  body.reserve(std::min<std::size_t>(request.get_header_value<std::uint64_t>("Content-Length"),
                                     kMaxBodyBytes));
  bool too_large = false;
  const bool read = read_content([&](const char* data, std::size_t size) {
    // The body never exceeds the limit, so the subtraction cannot wrap. With 16,777,210 bytes
    // held, a piece of 6 still fits and one of 7 is refused.
    too_large = size > kMaxBodyBytes - body.size();
    if (!too_large) body.append(data, size);
    return !too_large;
  });
  if (read) return body;
  LoopbackConnection* connection = connection_of(request);
  if (connection == nullptr) return std::unexpected(PlainAnswer{500, "internal error"});
  // Part of the body may be unread and would be taken for the next request.
  connection->close_after_answer();
  // Specific causes are tested before the general 400. The connection's own budget also counts
  // framing, so a chunked body can exhaust it while its content is still within the limit.
  if (too_large || connection->over_budget()) {
    return std::unexpected(PlainAnswer{413, library_error_text(413)});
  }
  if (connection->stopped()) return std::unexpected(PlainAnswer{503, "Tessaryn is shutting down"});
  if (response.status == 415) {
    return std::unexpected(PlainAnswer{415, "the body's Content-Encoding is not supported"});
  }
  return std::unexpected(PlainAnswer{400, "the request's body could not be read"});
}

void LoopbackServer::install_routes() {
  routes_->set_payload_max_length(kMaxBodyBytes);
  // `serve_connection` enforces both limits itself; these settings make the library's Keep-Alive
  // header state the same figures.
  routes_->set_keep_alive_max_count(kRequestsPerConnection);
  routes_->set_keep_alive_timeout(kIdleTimeout.count());
  routes_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        answer_plain(response, 500, "internal error");
      });
  routes_->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
        // Also called for error statuses the handlers set themselves; their text, JSON or plain,
        // must stay as it is.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        answer_plain(response, response.status, library_error_text(response.status));
        return httplib::Server::HandlerResponse::Handled;
      }));

  // What the head alone refuses is answered before any of the body is read, also to a client
  // that waits for leave to send its body.
  routes_->set_expect_100_continue_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        const auto refusal = refusal_of(request);
        // 100 tells the client to send its body; another status is the final answer, and the body
        // is not read.
        if (!refusal) return 100;
        answer_plain(response, refusal->status, refusal->text);
        return refusal->status;
      });
  routes_->set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        // Runs before routing and before the library reads a body, so a refused request costs no
        // more than its head.
        const auto refusal = refusal_of(request);
        if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
        answer_plain(response, refusal->status, refusal->text);
        return httplib::Server::HandlerResponse::Handled;
      });

  // The token, Host, Origin, Content-Type and declared length have been checked from the head.
  routes_->Post(R"(/ipc/([^/]+))", [this](const httplib::Request& request,
                                          httplib::Response& response,
                                          const httplib::ContentReader& read_content) {
    const bool channel = request.matches[1] == "channel";
    // Channels can still be created while commands are refused. The refused command's body is left
    // unread, hence the close.
    if (!channel && refusing_commands_) {
      if (LoopbackConnection* connection = connection_of(request)) {
        connection->close_after_answer();
      }
      return answer_plain(response, 503, "Tessaryn is shutting down");
    }
    auto body = read_body(request, read_content, response);
    if (!body) return answer_plain(response, body.error().status, body.error().text);
    if (channel) {
      return response.set_content("{\"channel\":" + std::to_string(events_->create_channel()) + "}",
                                  kJson);
    }
    auto payload = json::parse(*body, json::ParseLimits{.max_values = kMaxBodyValues});
    // The text is not needed while the command waits for its turn.
    body = std::string();
    if (!payload) {
      // Sent as a JSON string with status 400, the same form in which a command's own failure
      // reaches the page.
      response.status = 400;
      response.set_content(json_string_text("invalid JSON body: " + payload.error().message),
                           kJson);
      return;
    }
    const std::string command = request.matches[1];
    // Shared, because this handler may return during a stop while the command still holds its
    // callbacks, which then set a value nobody reads. A promise takes one value and throws on a
    // second, so only one of the reply and the not-found callback may fire.
    auto answer = std::make_shared<std::promise<HttpAnswer>>();
    std::future<HttpAnswer> answered = answer->get_future();
    ReplyHandle reply(command, [answer](Reply reply) {
      answer->set_value(HttpAnswer{.status = reply.outcome == Reply::Outcome::resolved ? 200 : 400,
                                   .body = std::move(reply.json)});
    });
    submit_(Invocation{.command = command,
                       .payload = std::move(*payload),
                       .reply = std::move(reply),
                       .channels = events_},
            [answer, command] {
              answer->set_value(HttpAnswer{
                  .status = 404, .body = json_string_text(command_not_found_text(command))});
            });
    // A finished command is noticed at once; the 200 ms only bound how late a stop is seen. The
    // command itself has no time limit here.
    while (answered.wait_for(200ms) != std::future_status::ready) {
      if (stopping_) return answer_plain(response, 503, "Tessaryn is shutting down");
    }
    HttpAnswer result = answered.get();
    response.status = result.status;
    response.set_content(result.body, kJson);
  });

  routes_->Get("/ipc/events", [this](const httplib::Request& request, httplib::Response& response) {
    // `judge_head` asks for the token only on command POSTs, so this route checks it itself. It
    // comes as a query parameter because a browser's EventSource cannot set an Authorization
    // header.
    if (!access_->token_allowed(request.get_param_value("token"))) {
      return answer_plain(response, 401, "unauthorized");
    }
    LoopbackConnection* connection = connection_of(request);
    if (connection == nullptr) return answer_plain(response, 500, "internal error");
    auto stream = events_->open_stream();
    if (!stream) return answer_plain(response, 503, stream.error());
    response.set_header("Cache-Control", "no-store");
    // The library calls the provider repeatedly on the connection's thread, which keeps
    // `connection` valid. Returning false breaks the answer off, `done` ends the chunked body
    // properly, and true without `done` asks for another call.
    response.set_chunked_content_provider(
        "text/event-stream",
        [connection, stream = *stream](std::size_t, httplib::DataSink& sink) {
          switch (connection->wait_beside(stream->ready_fd(), kEventKeepAlive)) {
            case LoopbackConnection::Wake::peer_gone:
              return false;
            case LoopbackConnection::Wake::stopped:
              sink.done();
              return true;
            case LoopbackConnection::Wake::timeout: {
              // A line starting with a colon is a comment in the event stream format, which
              // clients ignore.
              const std::string comment = ": keep-alive\n\n";
              return sink.write(comment.data(), comment.size());
            }
            case LoopbackConnection::Wake::ready:
              break;
          }
          // Tested before anything is taken, so events still queued when the stream closes are not
          // sent.
          if (stream->closed()) {
            sink.done();
            return true;
          }
          const std::string text = event_texts(stream->take());
          // A wake that yields no events writes nothing and keeps the stream open.
          return text.empty() || sink.write(text.data(), text.size());
        },
        [events = events_, stream = *stream](bool) { events->close_stream(stream); });
  });

  // Routes are tried in the order they were added, so this pattern, which also matches
  // "/ipc/events", has to come last.
  routes_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    auto asset = serve_asset(assets_, request.path);
    if (!asset) return answer_plain(response, 500, asset.error());
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(std::move(asset->body), asset->content_type);
  });
}

}  // namespace tessaryn::app
