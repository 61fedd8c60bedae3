/*
 * Turns buffered values into plain C++ types, testing the kind first and reporting a mismatch as
 * an error that names the expected type. The test has to precede the access, because Value's
 * accessors do not check: as_boolean on a string simply gives false.
 */
#include "json/src/value_readers.hpp"

namespace tessaryn::json {

Result<std::string> read_string(const Value& value) {
  if (value.kind() != Kind::string) return std::unexpected(Error::invalid_type(value, "a string"));
  return value.as_string();
}

Result<void> read_null(const Value& value) {
  if (value.is_null()) return {};
  return std::unexpected(Error::invalid_type(value, "unit"));
}

Result<bool> read_bool(const Value& value) {
  if (value.kind() != Kind::boolean)
    return std::unexpected(Error::invalid_type(value, "a boolean"));
  return value.as_boolean();
}

Result<double> read_f64(const Value& value) {
  if (!value.is_number()) return std::unexpected(Error::invalid_type(value, "f64"));
  // Integers are converted too, and large ones may round: 9007199254740993 becomes
  // 9007199254740992.
  return value.as_double();
}

Result<std::vector<const Member*>> read_members(const Value& value, const Context& context) {
  if (value.kind() != Kind::object) return std::unexpected(Error::invalid_type(value, "a map"));
  return ordered_members(value, context.key_order);
}

}  // namespace tessaryn::json
