#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tessaryn::json {

// The kind of a buffered value. Numbers are classified exactly: a number without fraction
// and exponent is `unsigned_integer` when it is not negative and `signed_integer` when it is
// negative, as long as it fits in 64 bits; every other number ("-0" included) is `floating`.
enum class Kind : std::uint8_t {
  null,
  boolean,
  unsigned_integer,
  signed_integer,
  floating,
  string,
  array,
  object,
};

struct Member;

// One parsed JSON value. Objects keep their members in document order, repeated keys
// included, so that readers can see the repetition. Parsed values know where they ended in
// the text they came from, which errors use for "line L column C"; built values do not.
class Value {
 public:
  static constexpr std::size_t kNoOffset = std::numeric_limits<std::size_t>::max();

  Value();
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  static Value null();
  static Value boolean(bool value);
  static Value unsigned_integer(std::uint64_t value);
  // A negative value; a non-negative one is stored as `unsigned_integer`, as the parser does.
  static Value signed_integer(std::int64_t value);
  static Value floating(double value);
  static Value string(std::string text);
  static Value array(std::vector<Value> elements = {});
  // Not a default argument: clang checks one where Member is still incomplete.
  static Value object();
  static Value object(std::vector<Member> members);

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::null; }
  bool is_integer() const {
    return kind_ == Kind::unsigned_integer || kind_ == Kind::signed_integer;
  }
  bool is_number() const { return is_integer() || kind_ == Kind::floating; }

  bool as_boolean() const { return boolean_; }
  std::uint64_t as_unsigned() const { return unsigned_; }
  std::int64_t as_signed() const { return signed_; }
  double as_floating() const { return floating_; }
  // Any number as a 64-bit floating-point value.
  double as_double() const;
  const std::string& as_string() const { return text_; }
  const std::vector<Value>& elements() const { return elements_; }
  const std::vector<Member>& members() const { return members_; }

  // Builders for arrays and objects.
  Value& push(Value element);
  Value& push(std::string key, Value value);
  Value& push(Member member);

  // The value of the last member with this key, as a map holding the object would give it;
  // nullptr when there is none or this is no object.
  const Value* find(std::string_view key) const;

  // One past the value's last byte in the source text, or kNoOffset.
  std::size_t end_offset() const { return end_; }
  void set_end_offset(std::size_t end) { end_ = end; }

 private:
  Kind kind_ = Kind::null;
  bool boolean_ = false;
  std::uint64_t unsigned_ = 0;
  std::int64_t signed_ = 0;
  double floating_ = 0.0;
  std::string text_;
  std::vector<Value> elements_;
  std::vector<Member> members_;
  std::size_t end_ = kNoOffset;
};

struct Member {
  std::string key = {};
  Value value = {};
  // One past the key's closing quotation mark in the source text, or Value::kNoOffset.
  std::size_t key_end = Value::kNoOffset;
};

bool operator==(const Value& a, const Value& b);
bool operator==(const Member& a, const Member& b);

}  // namespace tessaryn::json
