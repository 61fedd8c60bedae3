/*
 * Reads and sets thread names through the pthread calls and runs work on a thread with a chosen
 * stack size, which std::thread cannot set.
 */
#include <pthread.h>
#include <unistd.h>

#include <cstring>

#include "src/system/thread_name.hpp"

namespace tessaryn::app {
namespace {

void* run_work(void* argument) {
  auto* work = static_cast<std::function<void()>*>(argument);
  (*work)();
  return nullptr;
}

}  // namespace

std::string current_thread_name() {
  char name[64] = {};
  // Only the first thread's ID equals the process ID.
  if (::getpid() == ::gettid()) return "main";
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return "unnamed";
  return name;
}

std::expected<void, std::string> run_on_thread_with_stack(std::string_view name,
                                                          std::size_t stack_bytes,
                                                          std::function<void()> work) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes); error != 0) {
    return std::unexpected(std::string(std::strerror(error)));
  }
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread{};
  // Passes a pointer to the parameter work, which stays valid because the join below comes before
  // the return. A rejected stack size skips the start, and either error is reported after the
  // attributes are destroyed.
  if (error == 0) error = pthread_create(&thread, &attributes, run_work, &work);
  pthread_attr_destroy(&attributes);
  if (error != 0) return std::unexpected(std::string(std::strerror(error)));
  // The system keeps names to 15 bytes.
  pthread_setname_np(thread, std::string(name.substr(0, 15)).c_str());
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace tessaryn::app
