#pragma once

#include <string>

namespace tessaryn::exporters {

// Why an export stopped: a folder or file could not be written (the operating system's
// message), or a document could not be built (the PDF writer's message).
struct ExportError {
  enum class Kind { io, render };

  Kind kind = Kind::io;
  std::string message;

  static ExportError io(std::string message) { return {Kind::io, std::move(message)}; }
  static ExportError render(std::string message) { return {Kind::render, std::move(message)}; }

  // "io error: " or "render error: " and the message.
  std::string text() const;

  friend bool operator==(const ExportError&, const ExportError&) = default;
};

}  // namespace tessaryn::exporters
