/*
 * Runs record tables in both directions: text into structs, from the object form and the array
 * form, and structs back into text. Faults are compared by exact message and position, because the
 * order in which fields are checked decides which one is reported. The context selects stored or
 * IPC rules, which differ in key order, repeated keys and some wording. The last test uses a table
 * whose fields bring their own readers and writers.
 */
#include "json/src/record_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/src/document.hpp"
#include "json/tests/example_records.hpp"

namespace tessaryn::json {
namespace {

using example::Day;
using example::Result;
using example::Slot;
using example::SlotKind;

// Reads with the result table in every case; slots are reached through its `slots` field.
std::string error_of(std::string_view text, const Context& context = Context::stored()) {
  auto read = read_text(text, example::result_table(), context);
  return read ? "accepted" : read.error().message;
}

// The smallest valid slot: just the two required fields.
constexpr std::string_view kSlot = R"({"dayOfWeek":"Monday","start":"08:00"})";

TEST(RecordTable, ReadsTheObjectFormInAnyOrderWithDefaults) {
  // Unknown keys are skipped whatever they hold, even when repeated like `note`, and `Status` is
  // unknown because names match by case. A day may also be given as a map from its name to null.
  // The integer 12 is accepted for a double, and the missing version and repairs take their
  // defaults.
  auto read = read_text(
      R"({"slots":[{"start":"08:00","note":[1,{"x":null}],"dayOfWeek":{"Tuesday":null},"turnId":null},)"
      R"({"kind":"Break","turnId":"t1","onCall":-1,"start":"09:00","dayOfWeek":"Wednesday"}],)"
      R"("Status":"ignored","status":"Optimal","elapsed":12,"note":1,"note":2})",
      example::result_table());
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read->status, "Optimal");
  EXPECT_EQ(read->version, std::nullopt);
  EXPECT_TRUE(read->repairs.empty());
  EXPECT_EQ(read->elapsed, 12.0);
  ASSERT_EQ(read->slots.size(), 2u);
  EXPECT_EQ(read->slots[0], (Slot{Day::Tuesday, "08:00", 0, SlotKind::Class, std::nullopt}));
  EXPECT_EQ(read->slots[1], (Slot{Day::Wednesday, "09:00", -1, SlotKind::Break, "t1"}));
}

TEST(RecordTable, ReportsTheFirstFaultWithItsPosition) {
  struct Case {
    std::string text;
    std::string message;
  };
  // A missing field is noticed once the object ends, so its position is the closing brace, and the
  // first one in table order is named: `{}` reports status, not slots. A repeated key is a fault
  // at the end of its second name, column 25 for `version`, even if the first value was null. Null
  // is refused for required and defaulted fields. 2147483648 is one more than an i32 can hold.
  const Case cases[] = {
      {R"({})", "missing field `status` at line 1 column 2"},
      {R"({"slots":[]})", "missing field `status` at line 1 column 12"},
      {R"({"status":"x"})", "missing field `slots` at line 1 column 14"},
      {R"({"Status":"x","slots":[]})", "missing field `status` at line 1 column 25"},
      {R"({"version":null,"version":1})", "duplicate field `version` at line 1 column 25"},
      {R"({"status":"a","status":"a","slots":[]})", "duplicate field `status` at line 1 column 22"},
      // A bad first value is reported before the repetition, and before any missing field.
      {R"({"version":-1,"version":1})",
       "invalid value: integer `-1`, expected u64 at line 1 column 13"},
      {R"({"version":1.0})",
       "invalid type: floating point `1.0`, expected u64 at line 1 column 14"},
      {R"({"status":null})", "invalid type: null, expected a string at line 1 column 14"},
      {R"({"status":"x","slots":null})",
       "invalid type: null, expected a sequence at line 1 column 26"},
      {R"({"status":"x","slots":[null]})",
       "invalid type: null, expected struct Slot at line 1 column 27"},
      {R"({"status":"x","slots":[],"repairs":null})",
       "invalid type: null, expected a sequence at line 1 column 39"},
      {R"({"status":"x","slots":[{"dayOfWeek":"Monday","start":"08:00","onCall":2147483648}]})",
       "invalid value: integer `2147483648`, expected i32 at line 1 column 80"},
      {"\"Optimal\"",
       "invalid type: string \"Optimal\", expected struct Result at line 1 column 9"},
      {"{\n  \"status\": 5\n}", "invalid type: integer `5`, expected a string at line 2 column 13"},
      {R"({"status":"x","slots":[]} [])", "trailing characters at line 1 column 27"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
}

TEST(RecordTable, ReadsTheArrayFormByPosition) {
  // Elements follow table order, so null stands for the version. The list stops after slots, and
  // repairs and elapsed take their defaults. The slot inside is an object, which shows that the
  // two forms can be mixed.
  auto read = read_text(std::string(R"(["Feasible",null,[)") + std::string(kSlot) + "]]",
                        example::result_table());
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read->status, "Feasible");
  EXPECT_EQ(read->slots.size(), 1u);

  auto slot = read_text(R"(["Monday","08:00",3,{"Break":null},"t"])", example::slot_table());
  ASSERT_TRUE(slot) << slot.error().message;
  EXPECT_EQ(*slot, (Slot{Day::Monday, "08:00", 3, SlotKind::Break, "t"}));

  struct Case {
    std::string text;
    std::string message;
  };
  // With five fields, a sixth element is a fault even though the first five are good. An element
  // of the wrong type is reported at its own position, just as in the object form.
  const Case cases[] = {
      {R"([])", "invalid length 0, expected struct Result with 5 elements at line 1 column 2"},
      // The absent version takes its default first, so the missing member is number 2.
      {R"(["x"])", "invalid length 2, expected struct Result with 5 elements at line 1 column 5"},
      {R"(["x",null,[],[],1.5,6])",
       "invalid length 6, expected 5 elements in sequence at line 1 column 22"},
      {R"(["x",null,[],[],"1"])", "invalid type: string \"1\", expected f64 at line 1 column 19"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
  // The IPC context changes the wording for a list that is too long, but not the length or the
  // position.
  EXPECT_EQ(error_of(R"(["x",null,[],[],1.5,6])", Context::ipc()),
            "invalid length 6, expected fewer elements in array at line 1 column 22");
}

TEST(RecordTable, AscendingKeyOrderDecidesWhichFaultComesFirst) {
  // Both values have the wrong type. Stored text is checked in document order, so `start` fails
  // first, in column 10. IPC text is checked in ascending key order, where `dayOfWeek` comes
  // before `start`, so the fault moves to column 24.
  const std::string text = R"({"start":1,"dayOfWeek":2})";
  EXPECT_EQ(read_text(text, example::slot_table()).error().message,
            "invalid type: integer `1`, expected a string at line 1 column 10");
  EXPECT_EQ(read_text(text, example::slot_table(), Context::ipc()).error().message,
            "invalid type: integer `2`, expected string or map at line 1 column 24");

  // A map holding the object keeps one value per key, the last one.
  const std::string repeated = R"({"start":"08:00","dayOfWeek":"Monday","start":"09:00"})";
  // The stored context refuses the repeated key, while the IPC context reads the same text and
  // keeps \"09:00\".
  EXPECT_EQ(read_text(repeated, example::slot_table()).error().message,
            "duplicate field `start` at line 1 column 45");
  auto ipc = read_text(repeated, example::slot_table(), Context::ipc());
  ASSERT_TRUE(ipc);
  EXPECT_EQ(ipc->start, "09:00");
}

TEST(RecordTable, WritesEveryFieldInTableOrder) {
  // Fields at their defaults are written too: the version as null, onCall as 0. Reading the text
  // back must give an equal struct, which ties the writer and the reader of each field together.
  const Result result{.status = "Optimal",
                      .version = std::nullopt,
                      .slots = {Slot{Day::Monday, "08:00", 0, SlotKind::Class, std::nullopt}},
                      .repairs = {example::RaiseCap{"T1", 2}, example::Spread{}},
                      .elapsed = 12.0};
  Writer compact;
  example::result_table().write(compact, result);
  const std::string text = std::move(compact).finish().value();
  EXPECT_EQ(
      text,
      R"({"status":"Optimal","version":null,"slots":[{"dayOfWeek":"Monday","start":"08:00",)"
      R"("onCall":0,"kind":"Class","turnId":null}],"repairs":[{"kind":"raiseCap","teacher":"T1",)"
      R"("extra":2},{"kind":"spread"}],"elapsed":12.0})");
  EXPECT_EQ(read_text(text, example::result_table()).value(), result);

  // The pretty form ends at the closing brace, without a line feed.
  Writer pretty = Writer::pretty();
  example::slot_table().write(pretty, result.slots[0]);
  EXPECT_EQ(std::move(pretty).finish().value(),
            "{\n  \"dayOfWeek\": \"Monday\",\n  \"start\": \"08:00\",\n  \"onCall\": 0,\n"
            "  \"kind\": \"Class\",\n  \"turnId\": null\n}");
}

// A member type without a `write_json_value` of its own: fields that name their writer take
// no lookup for it.
struct Code {
  std::string text;
  bool operator==(const Code&) const = default;
};
// Holds the same member type in each kind of field: required, defaulted, optional and list.
struct Coded {
  Code code;
  Code fallback;
  std::optional<Code> extra;
  std::vector<Code> more;
  bool operator==(const Coded&) const = default;
};

// The return type is qualified because the using-declaration above makes plain `Result` mean the
// example record. An error from read_string() is passed on unchanged.
json::Result<Code> read_code(const Value& value) {
  auto text = read_string(value);
  if (!text) return std::unexpected(std::move(text.error()));
  return Code{*text};
}
void write_code(Writer& writer, const Code& code) { writer.string(code.text); }

TEST(RecordTable, FieldsWithTheirOwnWritersNeedNoLookup) {
  // The writer is the last argument, after the default where there is one. For `extra` it writes
  // just the inner Code, and the table itself writes null for an absent one. For `more` the
  // element writer has to be wrapped by list_writer(), as the field holds a vector.
  const RecordTable<Coded> table(
      "Coded", {
                   required("code", &Coded::code, read_code, write_code),
                   defaulted("fallback", &Coded::fallback, read_code, Code{"F"}, write_code),
                   optional("extra", &Coded::extra, read_code, write_code),
                   defaulted("more", &Coded::more, list_of(read_code), {}, list_writer(write_code)),
               });
  // `fallback` and `extra` are left out here, so the first takes Code{\"F\"} and the second stays
  // empty.
  auto read = read_text(R"({"code":"A","more":["B","C"]})", table);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, (Coded{Code{"A"}, Code{"F"}, std::nullopt, {Code{"B"}, Code{"C"}}}));

  Writer writer;
  table.write(writer, *read);
  EXPECT_EQ(std::move(writer).finish().value(),
            R"({"code":"A","fallback":"F","extra":null,"more":["B","C"]})");

  // writer_of() turns a whole table into a field writer, the form that another table would take
  // for a nested record. Called directly, it writes what the table writes, here with `extra`
  // present and `more` empty.
  Writer nested;
  writer_of(table)(nested, Coded{Code{"X"}, Code{"Y"}, Code{"Z"}, {}});
  EXPECT_EQ(std::move(nested).finish().value(),
            R"({"code":"X","fallback":"Y","extra":"Z","more":[]})");
}

}  // namespace
}  // namespace tessaryn::json
