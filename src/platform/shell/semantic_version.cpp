/*
 * Turns version text into three numbers and a pre-release, and puts such versions in order.
 * Parsing cuts the text down from its right end: build metadata goes first, then the pre-release,
 * and what is left must be exactly three numbers. The comparison leans on what the parser refuses:
 * digit strings are ranked by length, which holds only without leading zeros, so a pre-release
 * filled in by hand must keep to the same form.
 */
#include "src/platform/shell/semantic_version.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace tessaryn::app {
namespace {

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifier_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

// Gives at least one part: an empty text yields one empty part, and "1..2" yields "1", "" and "2".
// The callers need those empty parts to refuse texts such as "1.0.0-". The parts point into `text`
// and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t next = text.find(separator, start);
    // For the last part `next` is npos, and substr cuts the oversized count to what remains.
    parts.push_back(text.substr(start, next - start));
    if (next == std::string_view::npos) return parts;
    start = next + 1;
  }
}

// Dot-separated identifiers of ASCII letters, digits and "-", none empty; in a pre-release a
// numeric identifier has no leading zero.
bool valid_identifiers(std::string_view text, bool pre_release) {
  for (std::string_view identifier : split(text, '.')) {
    if (identifier.empty() || !std::all_of(identifier.begin(), identifier.end(), identifier_character))
      return false;
    if (pre_release && all_digits(identifier) && identifier.size() > 1 && identifier[0] == '0')
      return false;
  }
  return true;
}

// Pre-release precedence: identifiers in order, numeric ones numerically (they have no leading
// zeros, so a longer one is larger) and below alphanumeric ones, which compare in ASCII order; a
// shorter list first when all else is equal.
std::strong_ordering compare_pre_release(std::string_view a, std::string_view b) {
  if (a == b) return std::strong_ordering::equal;
  // An empty pre-release means a release, so 1.0.0 comes after 1.0.0-rc.1.
  if (a.empty()) return std::strong_ordering::greater;
  if (b.empty()) return std::strong_ordering::less;
  const auto left = split(a, '.');
  const auto right = split(b, '.');
  for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
    const bool left_numeric = all_digits(left[i]);
    const bool right_numeric = all_digits(right[i]);
    if (left_numeric && right_numeric) {
      // Length decides before the digits do, so 9 comes before 10 and no number is too long to
      // compare. At equal length the text comparison below gives the numeric order.
      if (left[i].size() != right[i].size()) return left[i].size() <=> right[i].size();
    } else if (left_numeric != right_numeric) {
      return left_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    if (auto order = left[i].compare(right[i]); order != 0) return order <=> 0;
  }
  return left.size() <=> right.size();
}

}  // namespace

std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
  if (auto order = a.major <=> b.major; order != 0) return order;
  if (auto order = a.minor <=> b.minor; order != 0) return order;
  if (auto order = a.patch <=> b.patch; order != 0) return order;
  return compare_pre_release(a.pre_release, b.pre_release);
}

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  const auto invalid = [text] {
    return std::unexpected("invalid version \"" + std::string(text) + "\"");
  };
  std::string_view core = text;
  // The plus sign is looked for first because build metadata may hold a dash: in 1.0.0+a-b the
  // dash starts no pre-release.
  if (const auto plus = core.find('+'); plus != std::string_view::npos) {
    if (!valid_identifiers(core.substr(plus + 1), /*pre_release=*/false)) return invalid();
    core = core.substr(0, plus);
  }
  std::string_view pre_release;
  // Only the first dash separates; 1.0.0-rc-1 has the pre-release "rc-1".
  if (const auto dash = core.find('-'); dash != std::string_view::npos) {
    pre_release = core.substr(dash + 1);
    core = core.substr(0, dash);
    if (!valid_identifiers(pre_release, /*pre_release=*/true)) return invalid();
  }
  const auto parts = split(core, '.');
  if (parts.size() != 3) return invalid();
  SemanticVersion version{.pre_release = std::string(pre_release)};
  std::uint64_t* fields[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view part = parts[i];
    const auto* end = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(part.data(), end, *fields[i]);
    // Refuses an empty part, a value beyond 64 bits and a leading zero: 0 passes, 01 does not.
    if (!all_digits(part) || ec != std::errc{} || ptr != end || (part.size() > 1 && part[0] == '0'))
      return invalid();
  }
  return version;
}

}  // namespace tessaryn::app
