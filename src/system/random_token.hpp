#pragma once

#include <expected>
#include <string>

namespace tessaryn::app {

// 32 bytes from the system's random source, as 64 lower-case hexadecimal digits.
std::expected<std::string, std::string> new_random_token();

}  // namespace tessaryn::app
