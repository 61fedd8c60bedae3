#include "src/platform/gtk/gtk_main_loop_queue.hpp"

#include <glib.h>

namespace tessaryn::app {
namespace {

gboolean drain_queue(gpointer data) {
  if (auto queue = static_cast<std::weak_ptr<MainLoopQueue>*>(data)->lock()) queue->drain();
  return G_SOURCE_REMOVE;
}

void forget_queue(gpointer data) { delete static_cast<std::weak_ptr<MainLoopQueue>*>(data); }

}  // namespace

std::shared_ptr<MainLoopQueue> make_gtk_main_loop_queue() {
  // The wake-up holds the queue weakly: an idle source that fires after the queue is gone
  // does nothing.
  auto self = std::make_shared<std::weak_ptr<MainLoopQueue>>();
  auto queue = std::make_shared<MainLoopQueue>([self] {
    g_idle_add_full(G_PRIORITY_DEFAULT, drain_queue, new std::weak_ptr<MainLoopQueue>(*self),
                    forget_queue);
  });
  *self = queue;
  return queue;
}

}  // namespace tessaryn::app
