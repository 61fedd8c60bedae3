/*
 * Narrows a StoreError to the three kinds that callers of the stores can tell apart, and produces
 * the text for each.
 */
#include "persistence/src/errors/persistence_error.hpp"

namespace tessaryn::persistence {

PersistenceError PersistenceError::from_store_error(const StoreError& error) {
  switch (error.kind()) {
    case StoreError::Kind::NotFound:
      return not_found();
    case StoreError::Kind::Conflict:
      return conflict(error.expected(), error.actual());
    // These three lose their kind and keep only their finished message, prefix included, such as
    // "io: ..." for Io.
    case StoreError::Kind::Io:
    case StoreError::Kind::Json:
    case StoreError::Kind::TooLarge:
      break;
  }
  return other(error.message());
}

PersistenceError PersistenceError::not_found() {
  return PersistenceError(Kind::NotFound, {}, 0, 0);
}

PersistenceError PersistenceError::conflict(std::uint64_t expected, std::uint64_t actual) {
  return PersistenceError(Kind::Conflict, {}, expected, actual);
}

PersistenceError PersistenceError::other(std::string text) {
  return PersistenceError(Kind::Other, std::move(text), 0, 0);
}

std::string PersistenceError::message() const {
  switch (kind_) {
    case Kind::NotFound:
      // Borrows StoreError's wording, so both error types read the same.
      return StoreError::not_found().message();
    case Kind::Conflict:
      return StoreError::conflict(expected_, actual_).message();
    case Kind::Other:
      return text_;
  }
  return {};
}

}  // namespace tessaryn::persistence
