#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "domain/src/values/domain_error.hpp"

namespace tessaryn::domain {

// One to four upper-case letters (Unicode Alphabetic), held as ordinary text.
using SubjectCode = std::string;

// A code for a new subject or activity: the preferred code when it is free, else one made
// from the letters of the name that is not in use. Never fails.
SubjectCode derive_subject_code(std::string_view name, const std::optional<SubjectCode>& preferred,
                                const std::set<SubjectCode>& in_use);

// The codes given so far while a list of records is restored, for deriving each next code in
// about constant time: the scan through the four-letter fallback codes resumes where the last
// one ended, since codes are only added.
class SubjectCodesInUse {
 public:
  // The code for the next record, which joins the codes in use.
  SubjectCode give(std::string_view name, const std::optional<SubjectCode>& preferred);

 private:
  std::set<SubjectCode> codes_;
  std::uint32_t fallbacks_in_use_ = 0;  // the fallback codes before this one are all in use
};

// Trims, upper-cases and checks a typed code; fails with InvalidSubjectCode.
std::expected<SubjectCode, DomainError> parse_code(std::string_view text);

}  // namespace tessaryn::domain
