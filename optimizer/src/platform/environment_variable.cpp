/*
 * Looks up an environment variable and copies its text, so later changes to the environment leave
 * the result untouched.
 */
#include "optimizer/src/platform/environment_variable.hpp"

#include <cstdlib>

namespace tessaryn::optimizer::platform {

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace tessaryn::optimizer::platform
