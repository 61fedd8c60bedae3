/*
 * Builds the errors of a store's file steps and renders them in two forms. message() gives the
 * plain wording, which PersistenceError reuses, while diagnostic() names the variant and quotes
 * its text. Only Conflict carries version numbers; the other kinds leave both at 0.
 */
#include "persistence/src/errors/store_error.hpp"

#include <string_view>

namespace tessaryn::persistence {
namespace {

constexpr std::string_view kJsonLabel = "json";

// Escapes only quotes and backslashes, so a"b becomes "a\"b"; line breaks and other control
// characters pass through unchanged.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

StoreError StoreError::io(std::string description) {
  return StoreError(Kind::Io, std::move(description), 0, 0);
}

StoreError StoreError::json(std::string description) {
  return StoreError(Kind::Json, std::move(description), 0, 0);
}

StoreError StoreError::not_found() { return StoreError(Kind::NotFound, {}, 0, 0); }

StoreError StoreError::conflict(std::uint64_t expected, std::uint64_t actual) {
  return StoreError(Kind::Conflict, {}, expected, actual);
}

StoreError StoreError::too_large(std::uint64_t size, std::uint64_t limit) {
  // The sentence is composed here, so size and limit survive only as text and message() returns it
  // without a prefix.
  return StoreError(Kind::TooLarge,
                    "a stored record may take at most " + std::to_string(limit) +
                        " bytes; this one would take " + std::to_string(size),
                    0, 0);
}

std::string StoreError::message() const {
  switch (kind_) {
    case Kind::Io:
      return "io: " + description_;
    case Kind::Json:
      return std::string(kJsonLabel) + ": " + description_;
    case Kind::TooLarge:
      return description_;
    case Kind::NotFound:
      return "school not found";
    case Kind::Conflict:
      return "version conflict: expected " + std::to_string(expected_) + ", found " +
             std::to_string(actual_);
  }
  // Reached only if kind_ holds no named enumerator; each case above returns.
  return {};
}

std::string StoreError::diagnostic() const {
  switch (kind_) {
    case Kind::Io:
      return "Io(" + quoted(description_) + ")";
    case Kind::Json:
      return "Json(" + quoted(description_) + ")";
    case Kind::TooLarge:
      return "TooLarge(" + quoted(description_) + ")";
    case Kind::NotFound:
      return "NotFound";
    case Kind::Conflict:
      return "Conflict { expected: " + std::to_string(expected_) +
             ", actual: " + std::to_string(actual_) + " }";
  }
  return {};
}

}  // namespace tessaryn::persistence
