#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "src/commands/invocation.hpp"
#include "src/platform/assets/asset_table.hpp"
#include "src/platform/event_hub.hpp"
#include "src/platform/loopback_access.hpp"

namespace httplib {
class Server;
}

namespace tessaryn::app {

// Hands one call to the command layer; `not_found` is called (once, on any thread) when the
// command layer does not know the name.
using SubmitCommand = std::function<void(Invocation call, std::function<void()> not_found)>;

// The HTTP transport on 127.0.0.1: the embedded interface under GET, one command per
// POST /ipc/<command>, channels and their event stream.
class LoopbackServer {
 public:
  // Request bodies above this size are refused with 413.
  static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

  LoopbackServer(const AssetTable& assets, SubmitCommand submit);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Binds 127.0.0.1:port (0: any free port) and fixes the token; gives the port bound.
  std::expected<std::uint16_t, std::string> bind(std::uint16_t port, std::string token);
  // Serves until `stop`; call after `bind`.
  void run();
  // Ends `run`: event streams close and calls still waiting are answered 503.
  void stop();

  // Where channel messages go; commands read their channel arguments against it.
  const std::shared_ptr<EventHub>& events() const { return events_; }

 private:
  void install_routes();

  const AssetTable& assets_;
  SubmitCommand submit_;
  std::shared_ptr<EventHub> events_ = std::make_shared<EventHub>();
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<LoopbackAccess> access_;
  std::atomic<bool> stopping_{false};
};

// "Tessaryn listening on http://127.0.0.1:PORT/?token=TOKEN".
std::string listening_line(std::uint16_t port, const std::string& token);

}  // namespace tessaryn::app
