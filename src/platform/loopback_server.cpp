#include "src/platform/loopback_server.hpp"

#include <httplib.h>

#include <chrono>
#include <future>
#include <optional>

#include "json/src/parser.hpp"
#include "src/commands/dispatcher.hpp"
#include "src/commands/reply_handle.hpp"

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

}  // namespace

std::string listening_line(std::uint16_t port, const std::string& token) {
  return "Tessaryn listening on http://127.0.0.1:" + std::to_string(port) + "/?token=" + token;
}

LoopbackServer::LoopbackServer(const AssetTable& assets, SubmitCommand submit)
    : assets_(assets), submit_(std::move(submit)), server_(std::make_unique<httplib::Server>()) {}

LoopbackServer::~LoopbackServer() { stop(); }

std::expected<std::uint16_t, std::string> LoopbackServer::bind(std::uint16_t port,
                                                               std::string token) {
  int bound = port;
  if (port == 0) {
    bound = server_->bind_to_any_port("127.0.0.1");
  } else if (!server_->bind_to_port("127.0.0.1", port)) {
    bound = -1;
  }
  if (bound <= 0) {
    return std::unexpected("cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  access_ = std::make_unique<LoopbackAccess>(static_cast<std::uint16_t>(bound), std::move(token));
  install_routes();
  return static_cast<std::uint16_t>(bound);
}

void LoopbackServer::run() { server_->listen_after_bind(); }

void LoopbackServer::stop() {
  stopping_ = true;
  events_->close_all();
  if (server_->is_running()) server_->stop();
}

void LoopbackServer::install_routes() {
  server_->set_payload_max_length(kMaxBodyBytes);
  // Long-running commands and event streams each hold a worker while they last.
  server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        answer_plain(response, 500, "internal error");
      });

  // Every request must name this server as its host, and a page's request must come from a
  // page of this server: that keeps other sites (and rebound host names) out.
  server_->set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        const auto host = header(request, "Host");
        if (!host || !access_->host_allowed(*host) ||
            !access_->origin_allowed(header(request, "Origin"))) {
          answer_plain(response, 403, "forbidden");
          return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
      });

  server_->Post("/ipc/channel", [this](const httplib::Request& request,
                                       httplib::Response& response) {
    if (!access_->authorization_allowed(header(request, "Authorization").value_or(""))) {
      return answer_plain(response, 401, "unauthorized");
    }
    response.set_content("{\"channel\":" + std::to_string(events_->create_channel()) + "}", kJson);
  });

  server_->Post(R"(/ipc/([^/]+))", [this](const httplib::Request& request,
                                          httplib::Response& response) {
    if (!access_->authorization_allowed(header(request, "Authorization").value_or(""))) {
      return answer_plain(response, 401, "unauthorized");
    }
    if (!is_json_content_type(header(request, "Content-Type").value_or(""))) {
      return answer_plain(response, 415, "Content-Type must be application/json");
    }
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

  server_->Get("/events", [this](const httplib::Request& request, httplib::Response& response) {
    if (!access_->token_allowed(request.get_param_value("token"))) {
      return answer_plain(response, 401, "unauthorized");
    }
    auto stream = events_->open_stream();
    response.set_header("Cache-Control", "no-store");
    response.set_chunked_content_provider(
        "text/event-stream",
        [stream](std::size_t, httplib::DataSink& sink) {
          const auto event = stream->next(15s);
          if (stream->closed()) {
            sink.done();
            return true;
          }
          const std::string text = event ? "data: " + *event + "\n\n" : ": keep-alive\n\n";
          return sink.write(text.data(), text.size());
        },
        [events = events_, stream](bool) { events->close_stream(stream); });
  });

  server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    auto asset = serve_asset(assets_, request.path);
    if (!asset) return answer_plain(response, 500, asset.error());
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(std::move(asset->body), asset->content_type);
  });
}

}  // namespace tessaryn::app
