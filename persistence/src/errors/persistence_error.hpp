#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <type_traits>
#include <utility>

#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {

// The error of every operation of the two stores.
class PersistenceError {
 public:
  enum class Kind { NotFound, Conflict, Other };

  static PersistenceError from_store_error(const StoreError& error);
  static PersistenceError not_found();
  static PersistenceError conflict(std::uint64_t expected, std::uint64_t actual);
  static PersistenceError other(std::string text);

  Kind kind() const { return kind_; }
  std::uint64_t expected() const { return expected_; }
  std::uint64_t actual() const { return actual_; }

  // "school not found", "version conflict: expected 5, found 7", or the Other text itself.
  std::string message() const;

  friend bool operator==(const PersistenceError&, const PersistenceError&) = default;

 private:
  PersistenceError(Kind kind, std::string text, std::uint64_t expected, std::uint64_t actual)
      : kind_(kind), text_(std::move(text)), expected_(expected), actual_(actual) {}

  Kind kind_;
  std::string text_;
  std::uint64_t expected_ = 0;
  std::uint64_t actual_ = 0;
};

// A file step's result as the stores' operations return it.
template <class T>
std::expected<T, PersistenceError> lift(std::expected<T, StoreError> result) {
  if (!result) return std::unexpected(PersistenceError::from_store_error(result.error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

}  // namespace tessaryn::persistence
