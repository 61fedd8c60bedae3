/*
 * Builds the readable text of an export failure, its prefix chosen by kind.
 */
#include "exporters/src/errors/export_error.hpp"

namespace tessaryn::exporters {

std::string ExportError::text() const {
  return (kind == Kind::io ? "io error: " : "render error: ") + message;
}

}  // namespace tessaryn::exporters
