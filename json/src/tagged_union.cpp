/*
 * Accepts the content of a unit variant: an object passes whatever its members, an array only when
 * empty, and any other value, null included, is a type error naming the variant as record::kind.
 */
#include "json/src/tagged_union.hpp"

namespace tessaryn::json {

Result<void> expect_unit_variant(const Value& value, std::string_view record,
                                 std::string_view kind) {
  if (value.kind() == Kind::object) return {};
  if (value.kind() == Kind::array) {
    if (value.elements().empty()) return {};
    return std::unexpected(
        Error::invalid_length(value.elements().size(), elements_in_sequence(0), value));
  }
  return std::unexpected(
      Error::invalid_type(value, "unit variant " + std::string(record) + "::" + std::string(kind)));
}

}  // namespace tessaryn::json
