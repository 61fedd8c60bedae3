#pragma once

#include <string>

#include "json/src/writer.hpp"

namespace tessaryn::app {

// The text of an IPC writer. It writes null for a number without a JSON form and replaces
// invalid UTF-8, so it never refuses.
inline std::string ipc_text(json::Writer&& writer) {
  return std::move(writer).finish().value_or("null");
}

}  // namespace tessaryn::app
