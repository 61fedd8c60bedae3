#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace tessaryn::domain {

// A 128-bit UUID identifying a school, an entity or a stored event. Ordered as one unsigned
// 128-bit big-endian number, which is the lexicographic order of its bytes.
class EntityId {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  // The nil id (all zero bits).
  constexpr EntityId() = default;
  constexpr explicit EntityId(const Bytes& bytes) : bytes_(bytes) {}

  // A random version-4 id from the system random source.
  static EntityId new_v4();
  // A name-based version-5 id (SHA-1) of `name` in `name_space`.
  static EntityId new_v5(const EntityId& name_space, std::string_view name);

  // The OID namespace of RFC 4122.
  static EntityId namespace_oid();

  // Reads the four text forms: 32 hex digits, hyphenated 8-4-4-4-12, hyphenated in braces,
  // hyphenated after "urn:uuid:"; hex digits in either case. The error is the whole message,
  // "UUID parsing failed: " and the reason.
  static std::expected<EntityId, std::string> parse(std::string_view text);

  // The 36-character hyphenated lower-case text.
  std::string to_string() const;

  const Bytes& bytes() const { return bytes_; }
  bool is_nil() const;

  friend constexpr auto operator<=>(const EntityId&, const EntityId&) = default;
  friend constexpr bool operator==(const EntityId&, const EntityId&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace tessaryn::domain

template <>
struct std::hash<tessaryn::domain::EntityId> {
  std::size_t operator()(const tessaryn::domain::EntityId& id) const noexcept;
};
