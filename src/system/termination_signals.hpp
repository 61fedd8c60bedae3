#pragma once

#include <expected>
#include <string>

#include "src/system/ready_flag.hpp"

namespace tessaryn::app {

// SIGINT and SIGTERM, turned into a flag. The handlers are installed with sigaction for the
// whole process, so whichever thread a signal reaches (libraries start threads of their own
// before `main`), it only raises the flag and the program ends through its own shutdown.
class TerminationSignals {
 public:
  // Installs the handlers, once per process; they and their flag stay until it ends.
  static std::expected<TerminationSignals, std::string> install();

  // Readable from the first signal on.
  int fd() const { return flag_->fd(); }
  // Blocks until SIGINT or SIGTERM has arrived.
  void wait() const;

 private:
  explicit TerminationSignals(const ReadyFlag* flag) : flag_(flag) {}

  const ReadyFlag* flag_;
};

}  // namespace tessaryn::app
