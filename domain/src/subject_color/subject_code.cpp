/*
 * Derives short subject codes from names and parses codes given as text. derive_code tries the
 * preferred code, then the name's first letters, then those with a changed or added last letter,
 * then numbered four-letter codes, and takes the first not in use. derive_subject_code runs that
 * search from number 0 against a given set, while SubjectCodesInUse::give records each code it
 * hands out and where the numbered search got to.
 */
#include "domain/src/subject_color/subject_code.hpp"

#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::domain {
namespace {

constexpr std::size_t kMaxCodeLength = 4;
constexpr std::uint32_t kLetters = 26;
constexpr std::uint32_t kFallbackCodes = kLetters * kLetters * kLetters * kLetters;

char32_t letter(std::uint32_t number) { return U'A' + number; }

std::string with_letters(std::u32string_view prefix, std::initializer_list<char32_t> letters) {
  std::u32string code(prefix);
  code.append(letters);
  return to_utf8(code);
}

// The derived code and, when it is a fallback code, its number.
struct DerivedCode {
  SubjectCode code;
  std::optional<std::uint32_t> fallback;
};

DerivedCode derive_code(std::string_view name, const std::optional<SubjectCode>& preferred,
                        const std::set<SubjectCode>& in_use, std::uint32_t first_fallback) {
  if (preferred && !in_use.contains(*preferred)) return {*preferred, std::nullopt};

  std::string letters;
  for (const char32_t code_point : to_code_points(name)) {
    if (is_alphabetic(code_point)) append_utf8(letters, code_point);
  }
  // Uppercasing comes before the cut because it can lengthen the text: ß becomes SS.
  std::u32string base = to_code_points(to_upper_full(letters));
  if (base.size() > kMaxCodeLength) base.resize(kMaxCodeLength);
  if (base.empty()) base = U"SUBJ";
  SubjectCode base_code = to_utf8(base);
  if (!in_use.contains(base_code)) return {base_code, std::nullopt};

  // With MATH in use, the loop tries MATA, MATB and so on to MATZ; a short base such as PE gets a
  // letter added, starting with PEA.
  const std::u32string_view prefix = std::u32string_view(base).substr(0, 3);
  for (std::uint32_t last = 0; last < kLetters; ++last) {
    SubjectCode candidate = with_letters(prefix, {letter(last)});
    if (!in_use.contains(candidate)) return {candidate, std::nullopt};
  }
  for (std::uint32_t n = first_fallback; n < kFallbackCodes; ++n) {
    // Writes n in base 26 with A as 0: 0 is AAAA and 27 is AABB. The first letter needs no
    // remainder because n stays below 26 to the fourth power.
    SubjectCode candidate = with_letters({}, {letter(n / 17'576), letter(n / 676 % kLetters),
                                              letter(n / 26 % kLetters), letter(n % kLetters)});
    if (!in_use.contains(candidate)) return {candidate, n};
  }
  return {base_code, std::nullopt};
}

}  // namespace

SubjectCode derive_subject_code(std::string_view name, const std::optional<SubjectCode>& preferred,
                                const std::set<SubjectCode>& in_use) {
  return derive_code(name, preferred, in_use, 0).code;
}

SubjectCode SubjectCodesInUse::give(std::string_view name,
                                    const std::optional<SubjectCode>& preferred) {
  DerivedCode derived = derive_code(name, preferred, codes_, fallbacks_in_use_);
  // The next numbered search starts after the number just used: once number 5, AAAF, is given, it
  // starts at 6 instead of trying the earlier ones again.
  if (derived.fallback) fallbacks_in_use_ = *derived.fallback + 1;
  codes_.insert(derived.code);
  return std::move(derived.code);
}

std::expected<SubjectCode, DomainError> parse_code(std::string_view text) {
  // Length is checked after trimming and uppercasing, so aßbc becomes ASSBC, five letters, and is
  // refused.
  const std::string upper = to_upper_full(trim_white_space(text));
  const std::u32string code_points = to_code_points(upper);
  if (code_points.empty() || code_points.size() > kMaxCodeLength) {
    return domain_error(DomainError::Kind::InvalidSubjectCode);
  }
  for (const char32_t code_point : code_points) {
    if (!is_alphabetic(code_point)) return domain_error(DomainError::Kind::InvalidSubjectCode);
  }
  return upper;
}

}  // namespace tessaryn::domain
