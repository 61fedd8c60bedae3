/*
 * Reads typed values out of a call's JSON arguments, giving either the value or the text of the
 * refusal. The string, integer and color readers treat a null member like an absent one, while the
 * channel reader does not. The color and theme readers build on the simpler ones and pass their
 * errors on unchanged, so the first bad member decides the message.
 */
#include "src/platform/shell/shell_arguments.hpp"

namespace tessaryn::app {
namespace {

std::string invalid(std::string_view key, std::string_view expected) {
  return "invalid args `" + std::string(key) + "`: expected " + std::string(expected);
}

// Without a `fallback` the component is required: a null "red" is reported as missing, while a
// null "alpha" becomes 255.
std::expected<std::uint8_t, std::string> color_component(const json::Value& args,
                                                         std::string_view key,
                                                         std::optional<std::uint8_t> fallback) {
  const json::Value* value = args.find(key);
  if (value == nullptr || value->is_null()) {
    if (fallback) return *fallback;
    return std::unexpected("missing field `" + std::string(key) + "`");
  }
  // The kind is checked before the value is read, and the range before the cast, which would turn
  // 256 into 0.
  if (value->kind() != json::Kind::unsigned_integer || value->as_unsigned() > 255) {
    return std::unexpected(invalid(key, "an integer from 0 to 255"));
  }
  return static_cast<std::uint8_t>(value->as_unsigned());
}

}  // namespace

std::expected<std::optional<std::string>, std::string> optional_string_argument(
    const json::Value& args, std::string_view key) {
  const json::Value* value = args.find(key);
  // This is a success holding no value, which callers must tell apart from an error; an empty
  // string is a value.
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (value->kind() != json::Kind::string) return std::unexpected(invalid(key, "a string"));
  return value->as_string();
}

std::expected<std::optional<std::int64_t>, std::string> optional_integer_argument(
    const json::Value& args, std::string_view key) {
  const json::Value* value = args.find(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (value->kind() == json::Kind::signed_integer) return value->as_signed();
  // A larger unsigned number does not fit the signed result, so 9223372036854775808 falls through
  // to the error.
  if (value->kind() == json::Kind::unsigned_integer && value->as_unsigned() <= INT64_MAX) {
    return static_cast<std::int64_t>(value->as_unsigned());
  }
  return std::unexpected(invalid(key, "an integer"));
}

std::expected<RgbaColor, std::string> color_argument(const json::Value& args) {
  auto red = color_component(args, "red", std::nullopt);
  if (!red) return std::unexpected(red.error());
  auto green = color_component(args, "green", std::nullopt);
  if (!green) return std::unexpected(green.error());
  auto blue = color_component(args, "blue", std::nullopt);
  if (!blue) return std::unexpected(blue.error());
  auto alpha = color_component(args, "alpha", 255);
  if (!alpha) return std::unexpected(alpha.error());
  return RgbaColor{.red = *red, .green = *green, .blue = *blue, .alpha = *alpha};
}

std::expected<std::uint64_t, std::string> channel_argument(const json::Value& args,
                                                           std::string_view key) {
  const json::Value* value = args.find(key);
  if (value == nullptr) return std::unexpected("missing field `" + std::string(key) + "`");
  // `id` ends up null both when the member is no object and when the object has no "channel", so
  // one check below covers both.
  const json::Value* id = value->kind() == json::Kind::object ? value->find("channel") : nullptr;
  if (id == nullptr || id->kind() != json::Kind::unsigned_integer) {
    return std::unexpected(invalid(key, "a channel {\"channel\": N}"));
  }
  return id->as_unsigned();
}

std::expected<WindowTheme, std::string> theme_argument(const json::Value& args) {
  auto theme = optional_string_argument(args, "theme");
  if (!theme) return std::unexpected(theme.error());
  // The outer result was checked above; this tests the optional inside it. The names below must
  // match exactly, so "Dark" is refused, and so is "system", which is asked for by null or by
  // leaving the member out.
  if (!*theme) return WindowTheme::system;
  if (**theme == "light") return WindowTheme::light;
  if (**theme == "dark") return WindowTheme::dark;
  return std::unexpected(invalid("theme", "\"light\", \"dark\" or null"));
}

}  // namespace tessaryn::app
