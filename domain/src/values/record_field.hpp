#pragma once

#include <string_view>

namespace tessaryn::domain {

// One named field of a plain record: its stored key and the member that holds it. Records list
// theirs, in stored order, from a static `fields()` returning a tuple of these, so that readers
// and writers of their stored forms can walk every field without naming it.
template <typename Record, typename Value>
struct RecordField {
  using record_type = Record;
  using value_type = Value;

  std::string_view key;
  Value Record::*member;
};

template <typename Record, typename Value>
constexpr RecordField<Record, Value> record_field(std::string_view key, Value Record::*member) {
  return {key, member};
}

}  // namespace tessaryn::domain
