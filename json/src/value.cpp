/*
 * Builds, searches and compares JSON values. Each factory starts from a default Value, which is
 * null, then sets the kind and the one field that belongs to it, leaving the others at their
 * defaults. The push overloads append without looking at the kind or changing it, so a caller has
 * to start from array() or object(). Equality recurses through the element and member vectors.
 */
#include "json/src/value.hpp"

#include <utility>

namespace tessaryn::json {

// Defaulted here rather than in the class because Value holds a vector of Member and Member holds
// a Value, so Member is complete only after both definitions.
Value::Value() = default;
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

Value Value::null() { return Value(); }

Value Value::boolean(bool value) {
  Value v;
  v.kind_ = Kind::boolean;
  v.boolean_ = value;
  return v;
}

Value Value::unsigned_integer(std::uint64_t value) {
  Value v;
  v.kind_ = Kind::unsigned_integer;
  v.unsigned_ = value;
  return v;
}

Value Value::signed_integer(std::int64_t value) {
  // Keeps one form per number: equality compares kinds first, so a 5 stored as signed would differ
  // from a parsed 5.
  if (value >= 0) return unsigned_integer(static_cast<std::uint64_t>(value));
  Value v;
  v.kind_ = Kind::signed_integer;
  v.signed_ = value;
  return v;
}

Value Value::floating(double value) {
  Value v;
  v.kind_ = Kind::floating;
  v.floating_ = value;
  return v;
}

Value Value::string(std::string text) {
  Value v;
  v.kind_ = Kind::string;
  v.text_ = std::move(text);
  return v;
}

Value Value::array(std::vector<Value> elements) {
  Value v;
  v.kind_ = Kind::array;
  v.elements_ = std::move(elements);
  return v;
}

Value Value::object() { return object({}); }

Value Value::object(std::vector<Member> members) {
  Value v;
  v.kind_ = Kind::object;
  v.members_ = std::move(members);
  return v;
}

double Value::as_double() const {
  switch (kind_) {
    case Kind::unsigned_integer:
      return static_cast<double>(unsigned_);
    case Kind::signed_integer:
      return static_cast<double>(signed_);
    // A value that is no number gives 0.0, the default of this field.
    default:
      return floating_;
  }
}

Value& Value::push(Value element) {
  elements_.push_back(std::move(element));
  return *this;
}

Value& Value::push(std::string key, Value value) {
  members_.push_back(Member{.key = std::move(key), .value = std::move(value)});
  return *this;
}

Value& Value::push(Member member) {
  members_.push_back(std::move(member));
  return *this;
}

const Value* Value::find(std::string_view key) const {
  // Walks backwards so that the last duplicate wins: {"a":1,"a":2} gives 2. A later push may move
  // the members and leave the returned pointer dangling.
  for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
    if (it->key == key) return &it->value;
  }
  return nullptr;
}

// Member order and repeats count, source offsets do not. The integer 1 and the floating 1.0 are
// unequal, and so is a NaN to itself.
bool operator==(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::null:
      return true;
    case Kind::boolean:
      return a.as_boolean() == b.as_boolean();
    case Kind::unsigned_integer:
      return a.as_unsigned() == b.as_unsigned();
    case Kind::signed_integer:
      return a.as_signed() == b.as_signed();
    case Kind::floating:
      return a.as_floating() == b.as_floating();
    case Kind::string:
      return a.as_string() == b.as_string();
    case Kind::array:
      return a.elements() == b.elements();
    case Kind::object:
      return a.members() == b.members();
  }
  return false;
}

bool operator==(const Member& a, const Member& b) { return a.key == b.key && a.value == b.value; }

}  // namespace tessaryn::json
