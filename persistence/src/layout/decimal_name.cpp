/*
 * Parses a version number from a name, refusing every second spelling such as "007" or "+7".
 */
#include "persistence/src/layout/decimal_name.hpp"

#include <charconv>

namespace tessaryn::persistence {

std::optional<std::uint64_t> parse_canonical_decimal(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t value = 0;
  // The digits are already checked, so what can still fail is overflow, as with
  // 18446744073709551616.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace tessaryn::persistence
