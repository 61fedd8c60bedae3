#include "src/platform/loopback_server.hpp"

#include <httplib.h>

#include <future>

#include "json/src/parser.hpp"
#include "src/commands/dispatcher.hpp"
#include "src/commands/reply_handle.hpp"
#include "src/system/detached_thread.hpp"

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

constexpr const char* kJson = "application/json";
constexpr const char* kPlain = "text/plain";

struct HttpAnswer {
  int status = 200;
  std::string body;
};

std::optional<std::string_view> header(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  const auto found = request.headers.find(name);
  return std::string_view(found->second);
}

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
    case 413:
      return "request too large: a body may have at most " +
             std::to_string(LoopbackServer::kMaxBodyBytes) + " bytes";
    case 414:
      return "request line too long";
    default:
      return "request failed";
  }
}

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

LoopbackServer::LoopbackServer(const AssetTable& assets, SubmitCommand submit)
    : assets_(assets), submit_(std::move(submit)), routes_(std::make_unique<Routes>()) {}

LoopbackServer::~LoopbackServer() {
  stop();
  wait_until_all_closed();
  routes_->set_streaming(INVALID_SOCKET);
}

std::expected<std::uint16_t, std::string> LoopbackServer::bind(std::uint16_t port,
                                                               std::string token) {
  auto stopped = ReadyFlag::create();
  if (!stopped) return std::unexpected(stopped.error());
  stopped_.emplace(std::move(*stopped));
  auto listening = ListeningSocket::open(port, kListenBacklog);
  if (!listening) return std::unexpected(listening.error());
  listening_.emplace(std::move(*listening));
  access_ = std::make_unique<LoopbackAccess>(listening_->port(), std::move(token));
  install_routes();
  routes_->set_streaming(stopped_->fd());
  return listening_->port();
}

void LoopbackServer::run() {
  if (!listening_) return;
  while (auto socket = listening_->accept(stopped_->fd())) start_connection(*socket);
  wait_until_all_closed();
}

void LoopbackServer::refuse_commands() { refusing_commands_ = true; }

void LoopbackServer::stop() {
  stopping_ = true;
  events_->close_all();
  if (stopped_) stopped_->raise();
}

void LoopbackServer::wait_until_all_closed() {
  std::unique_lock lock(mutex_);
  all_closed_.wait(lock, [this] { return open_connections_ == 0; });
}

void LoopbackServer::start_connection(int socket) {
  auto connection = std::make_unique<LoopbackConnection>(socket, stopped_->fd(), kConnectionLimits);
  std::lock_guard lock(mutex_);
  if (open_connections_ >= kMaxConnections) {
    return connection->answer_now(
        503, "too many connections are open (at most " + std::to_string(kMaxConnections) + ")");
  }
  auto started = start_detached_thread([this, connection = connection.get()] {
    {
      const std::unique_ptr<LoopbackConnection> owned(connection);
      serve_connection(*owned);
    }
    std::lock_guard lock(mutex_);
    --open_connections_;
    all_closed_.notify_all();
  });
  if (!started)
    return connection->answer_now(503, "no thread for the connection: " + started.error());
  connection.release();
  ++open_connections_;
}

void LoopbackServer::serve_connection(LoopbackConnection& connection) {
  for (std::size_t served = 1;; ++served) {
    if (!connection.wait_for_request(kIdleTimeout)) return;
    connection.begin_request();
    const bool last = served == kRequestsPerConnection;
    bool closed_by_peer = false;
    const httplib::Request* serving = nullptr;
    const bool answered =
        routes_->process_request(connection, last, closed_by_peer, [&](httplib::Request& request) {
          serving = &request;
          std::lock_guard lock(mutex_);
          requests_.emplace(&request, &connection);
        });
    if (serving != nullptr) {
      std::lock_guard lock(mutex_);
      requests_.erase(serving);
    }
    if (connection.timed_out()) {
      return connection.answer_now(
          408, "the request did not arrive whole within " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                      kConnectionLimits.request_deadline)
                                      .count()) +
                   " s");
    }
    if (!answered || last || closed_by_peer || connection.closing()) return;
  }
}

LoopbackConnection* LoopbackServer::connection_of(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  const auto found = requests_.find(&request);
  return found != requests_.end() ? found->second : nullptr;
}

void LoopbackServer::install_routes() {
  routes_->set_payload_max_length(kMaxBodyBytes);
  routes_->set_keep_alive_max_count(kRequestsPerConnection);
  routes_->set_keep_alive_timeout(kIdleTimeout.count());
  routes_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        answer_plain(response, 500, "internal error");
      });
  routes_->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        answer_plain(response, response.status, library_error_text(response.status));
        return httplib::Server::HandlerResponse::Handled;
      }));

  // Every request must name this server as its host, and a page's request must come from a
  // page of this server: that keeps other sites (and rebound host names) out.
  routes_->set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        const auto host = header(request, "Host");
        if (!host || !access_->host_allowed(*host) ||
            !access_->origin_allowed(header(request, "Origin"))) {
          answer_plain(response, 403, "forbidden");
          // Its body, if any, is left unread.
          if (LoopbackConnection* connection = connection_of(request)) {
            connection->close_after_answer();
          }
          return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
      });

  routes_->Post("/ipc/channel", [this](const httplib::Request& request,
                                       httplib::Response& response) {
    if (!access_->authorization_allowed(header(request, "Authorization").value_or(""))) {
      return answer_plain(response, 401, "unauthorized");
    }
    response.set_content("{\"channel\":" + std::to_string(events_->create_channel()) + "}", kJson);
  });

  routes_->Post(R"(/ipc/([^/]+))", [this](const httplib::Request& request,
                                          httplib::Response& response) {
    if (!access_->authorization_allowed(header(request, "Authorization").value_or(""))) {
      return answer_plain(response, 401, "unauthorized");
    }
    if (!is_json_content_type(header(request, "Content-Type").value_or(""))) {
      return answer_plain(response, 415, "Content-Type must be application/json");
    }
    // A chunked body is not held to the length limit by cpp-httplib.
    if (request.body.size() > kMaxBodyBytes) {
      return answer_plain(response, 413, library_error_text(413));
    }
    if (refusing_commands_) return answer_plain(response, 503, "Tessaryn is shutting down");
    auto payload = json::parse(request.body);
    if (!payload) {
      response.status = 400;
      response.set_content(json_string_text("invalid JSON body: " + payload.error().message),
                           kJson);
      return;
    }
    const std::string command = request.matches[1];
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
    while (answered.wait_for(200ms) != std::future_status::ready) {
      if (stopping_) return answer_plain(response, 503, "Tessaryn is shutting down");
    }
    HttpAnswer result = answered.get();
    response.status = result.status;
    response.set_content(result.body, kJson);
  });

  routes_->Get("/ipc/events", [this](const httplib::Request& request, httplib::Response& response) {
    if (!access_->token_allowed(request.get_param_value("token"))) {
      return answer_plain(response, 401, "unauthorized");
    }
    LoopbackConnection* connection = connection_of(request);
    if (connection == nullptr) return answer_plain(response, 500, "internal error");
    auto stream = events_->open_stream();
    if (!stream) return answer_plain(response, 503, stream.error());
    response.set_header("Cache-Control", "no-store");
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
              const std::string comment = ": keep-alive\n\n";
              return sink.write(comment.data(), comment.size());
            }
            case LoopbackConnection::Wake::ready:
              break;
          }
          if (stream->closed()) {
            sink.done();
            return true;
          }
          const std::string text = event_texts(stream->take());
          return text.empty() || sink.write(text.data(), text.size());
        },
        [events = events_, stream = *stream](bool) { events->close_stream(stream); });
  });

  routes_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    auto asset = serve_asset(assets_, request.path);
    if (!asset) return answer_plain(response, 500, asset.error());
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(std::move(asset->body), asset->content_type);
  });
}

}  // namespace tessaryn::app
