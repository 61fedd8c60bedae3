#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "json/src/value.hpp"
#include "src/platform/shell/app_configuration.hpp"

namespace tessaryn::app {

// Readers of the shell services' arguments. A failure is the text the call is rejected with.

// A string member; none when it is absent or null.
std::expected<std::optional<std::string>, std::string> optional_string_argument(
    const json::Value& args, std::string_view key);

// An integer member; none when it is absent or null.
std::expected<std::optional<std::int64_t>, std::string> optional_integer_argument(
    const json::Value& args, std::string_view key);

// {"red", "green", "blue"} each 0-255, and "alpha" (0-255, default 255).
std::expected<RgbaColor, std::string> color_argument(const json::Value& args);

// A channel the page created, passed as {"channel": N} under `key`.
std::expected<std::uint64_t, std::string> channel_argument(const json::Value& args,
                                                           std::string_view key);

// "theme": "light", "dark" or null (follow the system).
enum class WindowTheme { system, light, dark };
std::expected<WindowTheme, std::string> theme_argument(const json::Value& args);

}  // namespace tessaryn::app
