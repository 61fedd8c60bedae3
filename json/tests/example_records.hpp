/*
 * Builds each table as a function-local static on first call and returns it by reference, so one
 * table can use another, as the result table uses the slot and repair tables, whatever the order
 * of initialization. The write_json_value overloads forward to these tables and are found by
 * argument type, which lets records nest inside lists, optionals and other records.
 */
#pragma once

// A few small records of the kinds the stored formats and IPC arguments have, described by
// tables, for the tests of the table machinery.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/src/record_table.hpp"
#include "json/src/tagged_union.hpp"
#include "json/src/unit_enum.hpp"

namespace tessaryn::json::example {

enum class Day : std::uint8_t { Monday, Tuesday, Wednesday };
enum class SlotKind : std::uint8_t { Class, Break };

// Names are matched to enumerators by position: index 1 is \"Tuesday\" and Day::Tuesday.
// Reordering the enum or the list alone would give days the wrong names.
inline const UnitEnum<Day>& days() {
  static const auto table =
      UnitEnum<Day>::indexed(std::vector<std::string>{"Monday", "Tuesday", "Wednesday"});
  return table;
}
// Pairs each name with its enumerator explicitly, so this table does not depend on the order of
// the enum.
inline const UnitEnum<SlotKind>& slot_kinds() {
  static const UnitEnum<SlotKind> table({{"Class", SlotKind::Class}, {"Break", SlotKind::Break}});
  return table;
}

// Tests build this with positional braces, so the order of the members matters to them.
struct Slot {
  Day day = Day::Monday;
  std::string start;
  std::int32_t on_call = 0;
  SlotKind kind = SlotKind::Class;
  std::optional<std::string> turn_id;
  bool operator==(const Slot&) const = default;
};

inline void write_json_value(Writer& writer, Day day) { days().write(writer, day); }
inline void write_json_value(Writer& writer, SlotKind kind) { slot_kinds().write(writer, kind); }

// The order of entries is the order in which fields are written and in which the array form is
// read: in `[\"Monday\",\"08:00\",3]` the 3 becomes on_call. Only the first two fields must be
// present; the others fall back to 0, Class and no value.
inline const RecordTable<Slot>& slot_table() {
  static const RecordTable<Slot> table(
      "Slot", {
                  required("dayOfWeek", &Slot::day, days()),
                  required("start", &Slot::start, read_string),
                  defaulted("onCall", &Slot::on_call, read_i32, 0),
                  defaulted("kind", &Slot::kind, slot_kinds(), SlotKind::Class),
                  optional("turnId", &Slot::turn_id, read_string),
              });
  return table;
}

inline void write_json_value(Writer& writer, const Slot& slot) { slot_table().write(writer, slot); }

struct UnblockTeacher {
  std::string teacher;
  std::uint8_t day = 0;
  std::optional<std::string> teacher_id;
  bool operator==(const UnblockTeacher&) const = default;
};
struct RaiseCap {
  std::string teacher;
  std::uint32_t extra = 0;
  bool operator==(const RaiseCap&) const = default;
};
// Has no fields, so the tag alone carries it and two values of it are equal by definition.
struct Spread {
  bool operator==(const Spread&) const = default;
};
using Repair = std::variant<UnblockTeacher, RaiseCap, Spread>;

// The tag is written under \"kind\" beside the fields of the alternative: RaiseCap{\"T1\", 2}
// becomes `{\"kind\":\"raiseCap\",\"teacher\":\"T1\",\"extra\":2}`, and Spread becomes
// `{\"kind\":\"spread\"}`.
inline const TaggedUnion<Repair>& repair_union() {
  static const auto table =
      TaggedUnion<Repair>("Repair", "kind")
          .record<UnblockTeacher>(
              "unblockTeacher", "UnblockTeacher",
              {
                  required("teacher", &UnblockTeacher::teacher, read_string),
                  required("day", &UnblockTeacher::day, read_u8),
                  optional("teacherId", &UnblockTeacher::teacher_id, read_string),
              })
          .record<RaiseCap>("raiseCap", "RaiseCap",
                            {
                                required("teacher", &RaiseCap::teacher, read_string),
                                required("extra", &RaiseCap::extra, read_u32),
                            })
          .unit<Spread>("spread")
          .accept_index_tags();
  return table;
}

// Repair is an alias of std::variant, yet argument-dependent lookup still gets here, since the
// namespaces of a template's type arguments are searched too.
inline void write_json_value(Writer& writer, const Repair& repair) {
  repair_union().write(writer, repair);
}

// Inside this namespace the name hides the json::Result template, so code that needs both has to
// qualify the template.
struct Result {
  std::string status;
  std::optional<std::uint64_t> version;
  std::vector<Slot> slots;
  std::vector<Repair> repairs;
  double elapsed = 0.0;
  bool operator==(const Result&) const = default;
};

// An empty `slots` list is fine but a missing one is a fault. `repairs` may be left out but may
// not be null; of these fields only `version` takes null.
inline const RecordTable<Result>& result_table() {
  static const RecordTable<Result> table(
      "Result", {
                    required("status", &Result::status, read_string),
                    optional("version", &Result::version, read_u64),
                    required("slots", &Result::slots, list_of(slot_table())),
                    defaulted("repairs", &Result::repairs, list_of(repair_union()), {}),
                    defaulted("elapsed", &Result::elapsed, read_f64, 0.0),
                });
  return table;
}

}  // namespace tessaryn::json::example
