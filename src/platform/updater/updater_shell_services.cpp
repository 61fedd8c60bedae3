/*
 * Puts the updater's operations on the page bridge as named services. Each handler passes its call
 * to `on_worker`, which runs the updater step on a worker and answers there: an error rejects with
 * its text, a success resolves with JSON text. The download services also read a channel from the
 * arguments and report events on it while the call is still open.
 */
#include "src/platform/updater/updater_shell_services.hpp"

#include "json/src/writer.hpp"
#include "src/payloads/ipc_text.hpp"
#include "src/platform/shell/shell_arguments.hpp"

namespace tessaryn::app {
namespace {

// Every key is written even without a value, so the page always gets the same shape: an offer
// without notes carries "notes":null. No offer at all gives the bare text null instead of an
// object.
std::string offer_json(const std::optional<ReleaseOffer>& offer, const std::string& current) {
  if (!offer) return "null";
  json::Writer writer = json::Writer::ipc();
  writer.begin_object();
  writer.key("version").string(offer->version_text);
  writer.key("currentVersion").string(current);
  writer.key("notes");
  offer->notes ? writer.string(*offer->notes) : writer.null();
  writer.key("date");
  offer->date ? writer.string(*offer->date) : writer.null();
  writer.key("failedStart");
  offer->failed_start ? writer.string(*offer->failed_start) : writer.null();
  writer.end_object();
  return ipc_text(std::move(writer));
}

// Reports a download's events on the page's channel.
DownloadObserver channel_observer(const Channel& channel) {
  // The callbacks hold their own copies of the channel, because the observer is returned from here
  // and `channel` is only a reference to the caller's object.
  return DownloadObserver{
      .started =
          [channel](std::optional<std::uint64_t> length) {
            // A length of 2048 sends "contentLength":2048; an unknown length sends null. Numbers
            // need no escaping, so plain concatenation yields valid JSON.
            channel.send("{\"event\":\"Started\",\"data\":{\"contentLength\":" +
                         (length ? std::to_string(*length) : std::string("null")) + "}}");
          },
      .progress =
          [channel](std::uint64_t chunk) {
            channel.send("{\"event\":\"Progress\",\"data\":{\"chunkLength\":" +
                         std::to_string(chunk) + "}}");
          },
  };
}

void finished(const Channel& channel) { channel.send("{\"event\":\"Finished\"}"); }

// Runs `work` on a worker; a call whose worker cannot start is rejected.
void on_worker(AsyncRuntime& runtime, ShellCall call, std::function<void(ShellCall&)> work) {
  // Shared ownership keeps the call reachable here after the task has been handed to `spawn`, so
  // that a failed start can still be answered.
  auto shared = std::make_shared<ShellCall>(std::move(call));
  auto started = runtime.spawn([shared, work = std::move(work)] { work(*shared); });
  if (!started) shared->reply.reject_text("the updater could not start: " + started.error());
}

}  // namespace

void add_updater_services(PageBridge& bridge, std::shared_ptr<UpdaterService> updater,
                          std::string current_version, AsyncRuntime& runtime) {
  // The handlers share ownership of the updater but only refer to `runtime`, which must outlive
  // every call the bridge can deliver.
  bridge.add_service("shell:updater_check", [updater, current_version, &runtime](ShellCall call) {
    on_worker(runtime, std::move(call), [updater, current_version](ShellCall& call) {
      auto offer = updater->check();
      if (!offer) return call.reply.reject_text(offer.error());
      call.reply.resolve(offer_json(*offer, current_version));
    });
  });
  for (const bool install : {false, true}) {
    const char* name = install ? "shell:updater_download_and_install" : "shell:updater_download";
    bridge.add_service(name, [updater, install, &runtime](ShellCall call) {
      // Read before the call is moved to the worker; a bad channel argument is rejected without
      // starting one.
      auto channel_id = channel_argument(call.args, "onEvent");
      if (!channel_id) return call.reply.reject_text(channel_id.error());
      Channel channel(call.channels, *channel_id);
      on_worker(runtime, std::move(call), [updater, install, channel](ShellCall& call) {
        auto downloaded = updater->download(channel_observer(channel));
        if (!downloaded) return call.reply.reject_text(downloaded.error());
        // Sent before the install step, so a page may see Finished and still have its call
        // rejected when installing fails.
        finished(channel);
        if (install) {
          if (auto installed = updater->install(); !installed) {
            return call.reply.reject_text(installed.error());
          }
        }
        call.reply.resolve("null");
      });
    });
  }
  bridge.add_service("shell:updater_install", [updater, &runtime](ShellCall call) {
    on_worker(runtime, std::move(call), [updater](ShellCall& call) {
      if (auto installed = updater->install(); !installed) {
        return call.reply.reject_text(installed.error());
      }
      call.reply.resolve("null");
    });
  });
}

}  // namespace tessaryn::app
