#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

#include "json/src/error.hpp"

namespace tessaryn::persistence {

// The error of one file step inside a store. It becomes a PersistenceError before it leaves
// the store.
class StoreError {
 public:
  enum class Kind { Io, Json, NotFound, Conflict, TooLarge };

  static StoreError io(std::string description);
  static StoreError json(std::string description);
  static StoreError not_found();
  static StoreError conflict(std::uint64_t expected, std::uint64_t actual);
  // A record of `size` bytes, more than the `limit` a stored record may take.
  static StoreError too_large(std::uint64_t size, std::uint64_t limit);

  Kind kind() const { return kind_; }
  // The file layer's or the JSON reader's own words (Io and Json), or the refusal (TooLarge).
  const std::string& description() const { return description_; }
  std::uint64_t expected() const { return expected_; }
  std::uint64_t actual() const { return actual_; }

  // "io: ...", "json: ...", "school not found", "version conflict: expected 5, found 7", or
  // "a stored record may take at most L bytes; this one would take N".
  std::string message() const;
  // The variant name followed by its contents, as start-up prints it.
  std::string diagnostic() const;

  friend bool operator==(const StoreError&, const StoreError&) = default;

 private:
  StoreError(Kind kind, std::string description, std::uint64_t expected, std::uint64_t actual)
      : kind_(kind), description_(std::move(description)), expected_(expected), actual_(actual) {}

  Kind kind_;
  std::string description_;
  std::uint64_t expected_ = 0;
  std::uint64_t actual_ = 0;
};

// A JSON reader's or writer's result, its refusal as a Json store error.
template <class T>
std::expected<T, StoreError> json_step(json::Result<T> result) {
  if (!result) return std::unexpected(StoreError::json(result.error().message));
  return std::move(*result);
}

}  // namespace tessaryn::persistence
