/*
 * Pins the texts and kinds of storage errors, first on StoreError itself and then after conversion
 * to PersistenceError. The conversion keeps conflicts and missing schools as kinds of their own
 * and folds io and json errors into one general kind. Their origin then survives just as a prefix
 * in the message.
 */
#include <gtest/gtest.h>

#include "persistence/src/errors/persistence_error.hpp"
#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {
namespace {

TEST(StoreError, TextAndDiagnosticForms) {
  struct Case {
    StoreError error;
    std::string message;
    std::string diagnostic;
  };
  // The message shows the detail as it is, while the diagnostic form quotes and escapes it: a\b
  // becomes a\\b and each inner quote gets a backslash.
  const Case cases[] = {
      {StoreError::io("open /d/x: Permission denied"), "io: open /d/x: Permission denied",
       R"(Io("open /d/x: Permission denied"))"},
      {StoreError::json("missing field `version` at line 1 column 2"),
       "json: missing field `version` at line 1 column 2",
       R"(Json("missing field `version` at line 1 column 2"))"},
      {StoreError::json(R"(invalid type: string "a\b")"), R"(json: invalid type: string "a\b")",
       R"(Json("invalid type: string \"a\\b\""))"},
      {StoreError::not_found(), "school not found", "NotFound"},
      {StoreError::conflict(5, 7), "version conflict: expected 5, found 7",
       "Conflict { expected: 5, actual: 7 }"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.message(), c.message);
    EXPECT_EQ(c.error.diagnostic(), c.diagnostic);
  }
}

TEST(PersistenceError, MadeFromStoreErrors) {
  // Both version numbers must survive the conversion, as separate values and in the text.
  const PersistenceError conflict = PersistenceError::from_store_error(StoreError::conflict(5, 7));
  EXPECT_EQ(conflict.kind(), PersistenceError::Kind::Conflict);
  EXPECT_EQ(conflict.expected(), 5u);
  EXPECT_EQ(conflict.actual(), 7u);
  EXPECT_EQ(conflict.message(), "version conflict: expected 5, found 7");

  const PersistenceError missing = PersistenceError::from_store_error(StoreError::not_found());
  EXPECT_EQ(missing.kind(), PersistenceError::Kind::NotFound);
  EXPECT_EQ(missing.message(), "school not found");

  const PersistenceError io = PersistenceError::from_store_error(StoreError::io("disk full"));
  // An io error equals a general error built from the prefixed text, so callers can no longer tell
  // it apart by kind.
  EXPECT_EQ(io, PersistenceError::other("io: disk full"));
  EXPECT_EQ(io.message(), "io: disk full");

  const PersistenceError json = PersistenceError::from_store_error(StoreError::json("bad"));
  EXPECT_EQ(json.kind(), PersistenceError::Kind::Other);
  EXPECT_EQ(json.message(), "json: bad");
}

}  // namespace
}  // namespace tessaryn::persistence
