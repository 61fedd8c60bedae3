#pragma once

#include <string_view>

namespace tessaryn::domain {

// One named field of a plain record: its stored key, the member that holds it and whether a
// stored record may leave it out. Records list theirs, in stored order, from a static
// `fields()` returning a tuple of these, so that readers and writers of their stored forms can
// walk every field without naming it. A `std::optional` member may always be absent (none).
template <typename Record, typename Value>
struct RecordField {
  using record_type = Record;
  using value_type = Value;

  std::string_view key;
  Value Record::*member;
  // Absent: the member takes its value in a default-made Record.
  bool defaulted = false;
};

template <typename Record, typename Value>
constexpr RecordField<Record, Value> record_field(std::string_view key, Value Record::*member) {
  return {key, member};
}

template <typename Record, typename Value>
constexpr RecordField<Record, Value> defaulted_field(std::string_view key, Value Record::*member) {
  return {key, member, true};
}

}  // namespace tessaryn::domain
