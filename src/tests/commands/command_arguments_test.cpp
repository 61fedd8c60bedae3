/*
 * Runs JSON values through the argument readers and compares each outcome with the exact text a
 * caller receives. Most tests are tables: a row names a reader, the JSON text and either "ok" or
 * the rejection, and read_as wraps the value as a one-key payload and strips the common prefix
 * from the error. The later tests build CommandArguments directly, to cover absent keys, payloads
 * that are not objects and the order in which several arguments are read. Since whole messages are
 * compared, a change of wording in a reader fails here even if it still refuses the same input.
 */
#include "src/commands/command_arguments.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "json/src/parser.hpp"
#include "src/commands/argument_values.hpp"

namespace tessaryn::app {
namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

// Reads {"k": <json>} as the argument "k" of `cmd` with `reader`: "ok" or the rejection.
template <class R>
std::string read_as(const R& reader, std::string_view value_json) {
  // The value is pasted in as raw JSON, so a string argument must bring its own quotes: "x" in
  // quotes is a string, while 7 is a number.
  const Payload payload = parse("{\"k\":" + std::string(value_json) + "}");
  CommandArguments arguments("cmd", payload);
  auto read = arguments.required("k", reader);
  if (read) return "ok";
  const std::string prefix = "invalid args `k` for command `cmd`: ";
  // A fatal ASSERT needs a function returning void, so this check only records the failure and
  // goes on. An error shorter than the prefix would then make substr throw std::out_of_range.
  EXPECT_TRUE(read.error().starts_with(prefix)) << read.error();
  return read.error().substr(prefix.size());
}

// One table row: value is JSON text, and message is "ok" or the rejection without its "invalid
// args" prefix. std::function lets readers of different result types share one table.
struct Case {
  std::function<std::string(std::string_view)> read;
  std::string value;
  std::string message;
};

// Covers the readers for single values and plain lists. The wording separates a wrong JSON type
// ("invalid type") from a right type with an unacceptable value ("invalid value").
TEST(CommandArguments, EachTypeRefusesWhatItDoesNotAcceptWithTheExactText) {
  namespace a = arguments;
  auto id = [](std::string_view v) { return read_as(a::entity_id, v); };
  auto text = [](std::string_view v) { return read_as(a::text, v); };
  auto boolean = [](std::string_view v) { return read_as(a::boolean, v); };
  auto i32 = [](std::string_view v) { return read_as(a::i32, v); };
  auto u64 = [](std::string_view v) { return read_as(a::u64, v); };
  auto usize = [](std::string_view v) { return read_as(a::usize, v); };
  auto ids = [](std::string_view v) { return read_as(a::entity_ids, v); };
  auto day = [](std::string_view v) { return read_as(a::day_of_week, v); };
  auto days = [](std::string_view v) { return read_as(a::days_of_week, v); };
  auto level = [](std::string_view v) { return read_as(a::avoidance_level, v); };
  const std::string days_list =
      "one of `Monday`, `Tuesday`, `Wednesday`, `Thursday`, `Friday`, `Saturday`, `Sunday`";
  // Integer rows sit on the limits: -2147483648 is read as i32, and one less is refused. A number
  // written with a point or exponent counts as floating point even when it is whole, so 1e3 is
  // refused and shown as 1000.0, and 1e300 is written out with all its zeros. An empty string is
  // valid text, but null is not. A day may be a string or a map with one key whose value is null,
  // and its name is case-sensitive. A bad list element is reported with the element's own message.
  const std::vector<Case> cases = {
      {id, "\"7d444840-9dc0-11d1-b245-5ffdce74fad2\"", "ok"},
      {id, "7", "invalid type: integer `7`, expected a formatted UUID string"},
      {id, "\"x\"", "UUID parsing failed: invalid character: found `x` at 1"},
      {text, "\"\"", "ok"},
      {text, "null", "invalid type: null, expected a string"},
      {text, "[1]", "invalid type: sequence, expected a string"},
      {boolean, "true", "ok"},
      {boolean, "1", "invalid type: integer `1`, expected a boolean"},
      {boolean, "\"true\"", "invalid type: string \"true\", expected a boolean"},
      {i32, "-2147483648", "ok"},
      {i32, "2147483648", "invalid value: integer `2147483648`, expected i32"},
      {i32, "-2147483649", "invalid value: integer `-2147483649`, expected i32"},
      {i32, "\"30\"", "invalid type: string \"30\", expected i32"},
      {i32, "1.0", "invalid type: floating point `1.0`, expected i32"},
      {i32, "1e3", "invalid type: floating point `1000.0`, expected i32"},
      {i32, "1e300",
       "invalid type: floating point `1" + std::string(300, '0') + ".0`, expected i32"},
      {i32, "{}", "invalid type: map, expected i32"},
      {u64, "18446744073709551615", "ok"},
      {u64, "-1", "invalid value: integer `-1`, expected u64"},
      {u64, "2.5", "invalid type: floating point `2.5`, expected u64"},
      {usize, "-3", "invalid value: integer `-3`, expected usize"},
      {ids, "[]", "ok"},
      {ids, "{}", "invalid type: map, expected a sequence"},
      {ids, "[\"7d444840-9dc0-11d1-b245-5ffdce74fad2\", false]",
       "invalid type: boolean `false`, expected a formatted UUID string"},
      {day, "\"Monday\"", "ok"},
      {day, "{\"Sunday\": null}", "ok"},
      {day, "\"monday\"", "unknown variant `monday`, expected " + days_list},
      {day, "3", "invalid type: integer `3`, expected string or map"},
      {day, "{}", "invalid value: map, expected map with a single key"},
      {day, "{\"Monday\": 1}", "invalid type: integer `1`, expected unit"},
      {days, "[\"Monday\", \"Funday\"]", "unknown variant `Funday`, expected " + days_list},
      {days, "\"Monday\"", "invalid type: string \"Monday\", expected a sequence"},
      {level, "\"Blocked\"", "ok"},
      {level, "\"Hard\"", "unknown variant `Hard`, expected one of `Soft`, `Strong`, `Blocked`"},
  };
  // The JSON text is streamed as well, since the failing line number is the same for every row.
  for (const Case& c : cases) EXPECT_EQ(c.read(c.value), c.message) << c.value;
}

// These types can be written as an object, whose keys may come in any order, or as an array, whose
// values go by position. For tagged types the array starts with the tag.
TEST(CommandArguments, StructuredArgumentsTakeTheirTagAnywhereAndTheirArrayForm) {
  namespace a = arguments;
  const std::string c = "\"67e55044-10b1-426f-9247-bb680e5fe0c8\"";
  auto pin = [](std::string_view v) { return read_as(a::roster_pin, v); };
  auto pattern = [](std::string_view v) { return read_as(a::block_pattern, v); };
  auto kind = [](std::string_view v) { return read_as(a::slot_kind, v); };
  auto objectives = [](std::string_view v) { return read_as(a::rostering_objectives, v); };
  // The tag is not counted in array lengths, so ["session"] has length 0 out of 3. Keys that the
  // chosen variant does not use are ignored, which is why "spread" accepts a blocks list. Block
  // sizes are u8: 256 and -1 fall outside 0 to 255. All objectives may be left out of an object,
  // but one that is present needs its own fields, as the missing "enabled" shows. In array form a
  // seventh objective is one too many.
  const std::vector<Case> cases = {
      {pin,
       "{\"subjectId\":" + c + ",\"timeSlotId\":" + c + ",\"classGroupId\":" + c +
           ",\"kind\":\"session\",\"note\":1}",
       "ok"},
      {pin, "[\"electiveBlockSlot\"," + c + "," + c + "]", "ok"},
      {pin, "[\"session\"]",
       "invalid length 0, expected struct variant RosterPin::Session with 3 elements"},
      {pin, "{}", "missing field `kind`"},
      {pin, "null", "invalid type: null, expected internally tagged enum RosterPin"},
      {pin, "{\"kind\":1}", "invalid type: integer `1`, expected variant identifier"},
      {pattern, "{\"kind\":\"Spread\"}",
       "unknown variant `Spread`, expected `spread` or `fixedBlocks`"},
      {pattern, "{\"kind\":\"spread\",\"blocks\":[2,2]}", "ok"},
      {pattern, "{\"kind\":\"fixedBlocks\",\"blocks\":[2,1]}", "ok"},
      {pattern, "{\"kind\":\"fixedBlocks\",\"gaps\":[1]}", "missing field `blocks`"},
      {pattern, "{\"kind\":\"fixedBlocks\",\"blocks\":[256]}",
       "invalid value: integer `256`, expected u8"},
      {pattern, "{\"kind\":\"fixedBlocks\",\"blocks\":[-1]}",
       "invalid value: integer `-1`, expected u8"},
      {kind, "\"Lesson\"", "unknown variant `Lesson`, expected `Class` or `Break`"},
      {kind, "{\"Break\":null}", "ok"},
      {objectives, "{}", "ok"},
      {objectives, "{\"minDailyTeachingSlots\":{\"minimum\":3}}", "missing field `enabled`"},
      {objectives, "[{\"enabled\":true},[true],[true],[true],[true],[],1]",
       "invalid length 7, expected fewer elements in array"},
      {objectives, "{\"minDailyTeachingSlots\":[]}",
       "invalid length 0, expected struct MinDailyTeachingSetting with 2 elements"},
      // The member whose key sorts first reports.
      {objectives, "{\"solverBalance\":{\"duties\":-1},\"compactGroupDays\":1}",
       "invalid type: integer `1`, expected struct ObjectiveSetting"},
      {objectives, "{\"solverBalance\":{\"duties\":2.5}}",
       "invalid type: floating point `2.5`, expected u8"},
  };
  for (const Case& each : cases) EXPECT_EQ(each.read(each.value), each.message) << each.value;
}

// A repair suggestion is accepted as an object or as an array with the tag first. The rows fix
// which of several problems is reported and where numbers stop fitting.
TEST(CommandArguments, RepairSuggestionsComeBackInEitherForm) {
  auto repair = [](std::string_view v) { return read_as(arguments::roster_repair, v); };
  const std::string nine =
      "one of `unblockTeacherSlot`, `raiseWeeklyCap`, `easeDailyMinimum`, `dropSessions`, "
      "`addOnCallCover`, `completeActivity`, `addRooms`, `addRoomCapacity`, `unpinSlot`";
  // The u32 field takes 4294967295 and refuses 4294967296, and the u8 day takes 255 and refuses
  // 256. A value of the wrong type is reported ahead of an absent field: the row with "Monday" as
  // its day also has a bad start and no missing count, yet only the day is named. Array lengths
  // leave out the tag, so ["raiseWeeklyCap","A"] has length 1 of 2. For unblockTeacherSlot three
  // values are enough, although the message for a shorter array speaks of 4.
  const std::vector<Case> cases = {
      {repair, R"({"teacher":"Ana","extra":4294967295,"kind":"raiseWeeklyCap"})", "ok"},
      {repair, R"({"kind":"dropSessions","item":"1A/Maths","count":1,"classGroupId":null})", "ok"},
      // Keys no variant of the tag has are skipped unread.
      {repair, R"({"kind":"addRooms","day":255,"start":"","missing":1,"teacherId":"zz"})", "ok"},
      {repair, R"({"kind":"addRooms","day":256,"start":"08:00","missing":1})",
       "invalid value: integer `256`, expected u8"},
      {repair, R"({"kind":"addRooms","day":1.0,"start":"08:00","missing":1})",
       "invalid type: floating point `1.0`, expected u8"},
      // Values in key order first ("day" before "start"), then the first absent field.
      {repair, R"({"kind":"addRooms","day":"Monday","start":5})",
       "invalid type: string \"Monday\", expected u8"},
      {repair, R"({"kind":"raiseWeeklyCap","teacher":"A","extra":4294967296})",
       "invalid value: integer `4294967296`, expected u32"},
      {repair, R"({"kind":"easeDailyMinimum","teacher":"A","shortfall":1})", "missing field `day`"},
      {repair, R"({"kind":"AddRooms"})", "unknown variant `AddRooms`, expected " + nine},
      {repair, "\"addRooms\"",
       "invalid type: string \"addRooms\", expected internally tagged enum RosterRepair"},
      {repair, R"(["raiseWeeklyCap","A",2])", "ok"},
      {repair, R"(["raiseWeeklyCap","A"])",
       "invalid length 1, expected struct variant RosterRepair::RaiseWeeklyCap with 2 elements"},
      {repair, R"(["raiseWeeklyCap","A",2,3])",
       "invalid length 3, expected 2 elements in sequence"},
      // The array may stop at an optional id.
      {repair, R"(["unblockTeacherSlot","A",0,"08:00"])", "ok"},
      {repair, R"(["unblockTeacherSlot","A",0])",
       "invalid length 2, expected struct variant RosterRepair::UnblockTeacherSlot with 4 "
       "elements"},
  };
  for (const Case& each : cases) EXPECT_EQ(each.read(each.value), each.message) << each.value;
}

// Covers the list of simultaneous members, a single follows member and the elective subject
// assignments, where tagged and untagged objects are nested inside arrays.
TEST(CommandArguments, GroupMembersAndElectiveSubjectAssignments) {
  namespace a = arguments;
  const std::string c = "\"67e55044-10b1-426f-9247-bb680e5fe0c8\"";
  auto members = [](std::string_view v) { return read_as(a::simultaneous_members, v); };
  auto member = [](std::string_view v) { return read_as(a::follows_member, v); };
  auto assignments = [](std::string_view v) { return read_as(a::elective_subject_assignments, v); };
  // A follows member is a single value, so an array given to it is read as its array form: the
  // first element must be the tag, and an object there is refused as a variant identifier. In a
  // requirement the stray blockId of 7 is ignored, though it is no UUID. An assignment object
  // needs only subjectId. Its array form is stricter: two values pass, with the third left out,
  // but one value alone is refused, and so are four.
  const std::vector<Case> cases = {
      {members, "[]", "ok"},
      {members, "{}", "invalid type: map, expected a sequence"},
      {members,
       "[{\"kind\":\"electiveBlock\",\"blockId\":" + c + "},{\"classGroupId\":" + c +
           ",\"subjectId\":" + c + ",\"kind\":\"requirement\",\"blockId\":7}]",
       "ok"},
      {members, "[{\"kind\":\"electiveBlock\",\"blockId\":" + c + "},{\"blockId\":" + c + "}]",
       "missing field `kind`"},
      {members, "[{\"kind\":\"session\"}]",
       "unknown variant `session`, expected `requirement` or `electiveBlock`"},
      {members, "[\"requirement\"]",
       "invalid type: string \"requirement\", expected internally tagged enum "
       "SimultaneousMemberDto"},
      {members, "[[\"electiveBlock\"," + c + "," + c + "]]",
       "invalid length 2, expected 1 element in sequence"},
      {member, "[\"requirement\"," + c + "," + c + "]", "ok"},
      {member, "[\"requirement\"," + c + "]",
       "invalid length 1, expected struct variant FollowsMemberDto::Requirement with 2 elements"},
      {member, "[{\"kind\":\"electiveBlock\",\"blockId\":" + c + "}]",
       "invalid type: map, expected variant identifier"},
      {member, "{\"Kind\":\"requirement\"}", "missing field `kind`"},
      {member, "{\"kind\":\"requirement\",\"subjectId\":" + c + "}",
       "missing field `classGroupId`"},
      {member, "null", "invalid type: null, expected internally tagged enum FollowsMemberDto"},
      {assignments, "[]", "ok"},
      {assignments, "[{\"subjectId\":" + c + "}]", "ok"},
      {assignments, "[{\"subjectId\":" + c + ",\"teacherId\":null,\"coTeacherId\":null}]", "ok"},
      {assignments, "[[" + c + ",null]]", "ok"},
      {assignments, "[[" + c + "," + c + "," + c + "]]", "ok"},
      {assignments, "[[" + c + "]]",
       "invalid length 1, expected struct ElectiveSubjectAssignmentDto with 3 elements"},
      {assignments, "[[" + c + ",null,null,null]]",
       "invalid length 4, expected fewer elements in array"},
      {assignments, "[{\"teacherId\":" + c + "}]", "missing field `subjectId`"},
      {assignments, "[{\"subjectId\":null}]",
       "invalid type: null, expected a formatted UUID string"},
      {assignments, "[5]",
       "invalid type: integer `5`, expected struct ElectiveSubjectAssignmentDto"},
      {assignments, "{}", "invalid type: map, expected a sequence"},
  };
  for (const Case& each : cases) EXPECT_EQ(each.read(each.value), each.message) << each.value;
}

// An edit contains further structured values, a session and a slot, so errors can come from any
// depth. They are reported with the inner value's text and no path to it.
TEST(CommandArguments, RosterEditCommandsWithTheirSessionsAndSlots) {
  const std::string c = "\"67e55044-10b1-426f-9247-bb680e5fe0c8\"";
  const std::string slot = R"({"dayOfWeek":"Monday","start":"08:00:00.0","end":"09:00:00.0"})";
  // The slot is nested in the session, and the session in the edits below, so a change to either
  // string affects many rows.
  const std::string session = R"({"kind":"assignment","classGroupId":)" + c + R"(,"subjectId":)" +
                              c + R"(,"slot":)" + slot + "}";
  auto edit = [](std::string_view v) { return read_as(arguments::roster_edit_command, v); };
  const std::string six =
      "one of `swapRooms`, `moveToRoom`, `assignOnCall`, `unassignOnCall`, "
      "`assignComplementary`, `unassignComplementary`";
  // With several fields absent, the first in the variant's own order is named: moveToRoom without
  // any fields reports session, not roomId. The outer tag must be a string, so 0 is refused there,
  // while the session's tag also accepts the positions 0 and 1. A classGroupId of 5 is reported
  // before the absent subjectId and slot. Times are only checked to be strings at this stage: "8h"
  // passes and the number 800 does not. An empty array lacks its tag and gives the same message as
  // an empty object.
  const std::vector<Case> cases = {
      {edit, R"({"roomId":)" + c + R"(,"session":)" + session + R"(,"kind":"moveToRoom"})", "ok"},
      {edit, R"({"kind":"moveToRoom","roomId":)" + c + "}", "missing field `session`"},
      {edit, R"({"kind":"moveToRoom"})", "missing field `session`"},
      {edit, R"({"kind":"swapRooms","a":)" + session + "}", "missing field `b`"},
      {edit, R"({"kind":"swapRooms","a":)" + session + R"(,"b":)" + session + R"(,"c":1})", "ok"},
      {edit, R"({"kind":"assignComplementary","slot":)" + slot + R"(,"teacherId":)" + c + "}",
       "missing field `activityId`"},
      {edit, R"({"kind":"swap"})", "unknown variant `swap`, expected " + six},
      {edit, R"({"kind":"assignment"})", "unknown variant `assignment`, expected " + six},
      {edit, R"({"kind":0})", "invalid type: integer `0`, expected variant identifier"},
      {edit, "{}", "missing field `kind`"},
      {edit, "[]", "missing field `kind`"},
      {edit, "\"swapRooms\"",
       "invalid type: string \"swapRooms\", expected internally tagged enum RosterEditCommand"},
      {edit, R"(["unassignOnCall",)" + slot + "," + c + "]", "ok"},
      {edit, R"(["unassignOnCall",)" + slot + "]",
       "invalid length 1, expected struct variant RosterEditCommand::UnassignOnCall with 2 "
       "elements"},
      // A lesson reference inside the edit: its tag may be the kind's position.
      {edit,
       R"({"kind":"moveToRoom","roomId":)" + c + R"(,"session":{"kind":0,"classGroupId":)" + c +
           R"(,"subjectId":)" + c + R"(,"slot":)" + slot + "}}",
       "ok"},
      {edit, R"({"kind":"moveToRoom","roomId":)" + c + R"(,"session":{"kind":2}})",
       "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {edit, R"({"kind":"moveToRoom","roomId":)" + c + R"(,"session":{"kind":"elective"}})",
       "unknown variant `elective`, expected `assignment` or `electiveSubject`"},
      {edit,
       R"({"kind":"moveToRoom","roomId":)" + c + R"(,"session":{"kind":"assignment","blockId":)" +
           c + R"(,"subjectId":)" + c + R"(,"slot":)" + slot + "}}",
       "missing field `classGroupId`"},
      {edit,
       R"({"kind":"moveToRoom","roomId":)" + c + R"(,"session":["electiveSubject",)" + c + "," + c +
           "," + slot + "]}",
       "ok"},
      {edit, R"({"kind":"moveToRoom","roomId":)" + c + R"(,"session":["assignment",)" + c + "]}",
       "invalid length 1, expected struct variant RosterSessionRef::Assignment with 3 elements"},
      {edit,
       R"({"kind":"moveToRoom","roomId":)" + c + R"(,"session":["assignment",)" + c + "," + c +
           "," + slot + ",1]}",
       "invalid length 4, expected 3 elements in sequence"},
      {edit,
       R"({"kind":"moveToRoom","roomId":)" + c +
           R"(,"session":{"kind":"assignment","classGroupId":5}})",
       "invalid type: integer `5`, expected a formatted UUID string"},
      {edit,
       R"({"kind":"assignOnCall","teacherId":)" + c +
           R"(,"slot":{"dayOfWeek":"Mon","start":"8h","end":"9h"}})",
       "unknown variant `Mon`, expected one of `Monday`, `Tuesday`, `Wednesday`, `Thursday`, "
       "`Friday`, `Saturday`, `Sunday`"},
      {edit,
       R"({"kind":"assignOnCall","teacherId":)" + c +
           R"(,"slot":{"dayOfWeek":"Monday","start":"8h","end":"9h"}})",
       "ok"},
      {edit,
       R"({"kind":"assignOnCall","teacherId":)" + c +
           R"(,"slot":{"dayOfWeek":"Monday","start":800,"end":"9h"}})",
       "invalid type: integer `800`, expected a string"},
      {edit, R"({"kind":"assignOnCall","teacherId":"x","slot":)" + slot + "}",
       "UUID parsing failed: invalid character: found `x` at 1"},
  };
  for (const Case& each : cases) EXPECT_EQ(each.read(each.value), each.message) << each.value;
}

TEST(CommandArguments, ExportLabelsByKeyOrInOrder) {
  auto labels = [](std::string_view v) { return read_as(arguments::export_labels, v); };
  // Both forms are built from kExportLabelKeys, so they follow the key list, but the messages
  // below still state 18 and must be changed with it. The closing bracket is left off so that rows
  // can append more.
  std::string all = "{";
  std::string texts = "[";
  for (const auto& label : exporters::kExportLabelKeys) {
    // A size above 1 means an entry already follows the opening bracket, so the comma is skipped
    // for the first one only.
    all += (all.size() > 1 ? "," : "") + std::string("\"") + std::string(label.key) + "\":\"\"";
    texts += std::string(texts.size() > 1 ? "," : "") + "\"x\"";
  }
  // Cuts the last four characters, a comma and "x" in quotes, which leaves 17 of the 18 texts.
  const std::string seventeen = texts.substr(0, texts.size() - 4) + "]";
  // Present values are checked before absent keys are reported, so a lone bad "sunday" gives its
  // type error and not the missing "monday". Of two bad values the key that sorts first is
  // reported: breakLabel's null comes before friday's 5, though friday is written first. The extra
  // "title" key is ignored even with a number in it, but a 19th array element is refused.
  const std::vector<Case> cases = {
      {labels, all + "}", "ok"},
      {labels, all + ",\"title\":5}", "ok"},
      {labels, texts + "]", "ok"},
      {labels, "{}", "missing field `monday`"},
      {labels, R"({"friday":5,"breakLabel":null})", "invalid type: null, expected a string"},
      {labels, R"({"sunday":5})", "invalid type: integer `5`, expected a string"},
      {labels, seventeen, "invalid length 17, expected struct ExportLabels with 18 elements"},
      {labels, texts + ",\"x\"]", "invalid length 19, expected fewer elements in array"},
      {labels, "\"Monday\"", "invalid type: string \"Monday\", expected struct ExportLabels"},
  };
  for (const Case& each : cases) EXPECT_EQ(each.read(each.value), each.message) << each.value;
}

// A required key that is absent has its own message, while one holding null is handed to the
// reader, which refuses null as a wrong type. An optional key gives nullopt in both cases. Nothing
// asks for newName, so its value causes no error.
TEST(CommandArguments, MissingNullBytesAndOptionalKeys) {
  const Payload payload = parse(R"({"schoolId": null, "newName": 5, "limit": null})");
  CommandArguments arguments("rename_teacher", payload);
  EXPECT_EQ(arguments.required("teacherId", arguments::entity_id).error(),
            "invalid args `teacherId` for command `rename_teacher`: command rename_teacher "
            "missing required key teacherId");
  EXPECT_EQ(arguments.required("schoolId", arguments::entity_id).error(),
            "invalid args `schoolId` for command `rename_teacher`: invalid type: null, expected a "
            "formatted UUID string");
  EXPECT_EQ(arguments.optional("limit", arguments::u64).value(), std::nullopt);
  EXPECT_EQ(arguments.optional("beforeVersion", arguments::u64).value(), std::nullopt);

  // A bytes payload has no keys at all, and the message says so instead of calling the key
  // missing.
  const Payload bytes = RawBytes{"abc"};
  CommandArguments raw("get_school", bytes);
  EXPECT_EQ(raw.required("id", arguments::entity_id).error(),
            "invalid args `id` for command `get_school`: command get_school expected a value for "
            "key id but the IPC call used a bytes payload");

  // A JSON payload that is not an object is treated as one without the key, so the caller sees the
  // ordinary missing-key text.
  const Payload not_object = parse("[1, 2]");
  CommandArguments array_payload("get_school", not_object);
  EXPECT_EQ(array_payload.required("id", arguments::entity_id).error(),
            "invalid args `id` for command `get_school`: command get_school missing required "
            "key id");
}

TEST(CommandArguments, ReadingStopsAtTheFirstFailureInTheHandlersOrder) {
  const Payload payload = parse(R"({"capacity": "big", "roomId": 7, "extra": 1})");
  CommandArguments arguments("set_room_capacity", payload);
  // All three arguments are bad: schoolId is absent, roomId is a number and capacity is a string.
  // Only schoolId is reported, because the order of this list decides and not the order of keys in
  // the JSON.
  auto read = read_arguments(arguments, Required{"schoolId", arguments::entity_id},
                             Required{"roomId", arguments::entity_id},
                             Required{"capacity", arguments::i32});
  EXPECT_EQ(read.error(),
            "invalid args `schoolId` for command `set_room_capacity`: command set_room_capacity "
            "missing required key schoolId");

  // The line break inside the raw string falls between a colon and its value, where JSON allows
  // whitespace. The two ids are the same UUID in different spellings, braced upper case and URN,
  // so they must compare equal once read.
  const Payload good = parse(
      R"({"schoolId": "{7D444840-9DC0-11D1-B245-5FFDCE74FAD2}", "capacity": -4, "roomId":
          "urn:uuid:7d444840-9dc0-11d1-b245-5ffdce74fad2", "note": [1]})");
  CommandArguments good_arguments("set_room_capacity", good);
  auto values =
      read_arguments(good_arguments, Required{"schoolId", arguments::entity_id},
                     Required{"roomId", arguments::entity_id}, Required{"capacity", arguments::i32},
                     Optional{"turnId", arguments::entity_id});
  ASSERT_TRUE(values) << values.error();
  // The values come back in the order of the list above. An Optional entry yields a std::optional,
  // here empty because the payload has no turnId.
  const auto& [school, room, capacity, turn] = *values;
  EXPECT_EQ(school, room);
  EXPECT_EQ(school.to_string(), "7d444840-9dc0-11d1-b245-5ffdce74fad2");
  EXPECT_EQ(capacity, -4);
  EXPECT_EQ(turn, std::nullopt);
}

TEST(CommandArguments, UuidTextForms) {
  struct UuidCase {
    std::string text;
    std::string outcome;
  };
  const std::string canonical = "67e55044-10b1-426f-9247-bb680e5fe0c8";
  // The accepted spellings all print as lower case with hyphens. Character positions count from 1
  // and include hyphens, so the final g of the hyphenated form is at 36 and the final X of the
  // plain form at 32. Groups are numbered from 0, and the first one of wrong length is named: in
  // 67e5504-410b1 the second group is also wrong, but group 0 is reported with 7 of 8 characters.
  // One missing hyphen leaves four groups instead of five.
  const std::vector<UuidCase> cases = {
      {canonical, canonical},
      {"67E55044-10B1-426F-9247-BB680E5FE0C8", canonical},
      {"67e5504410b1426f9247bb680e5fe0c8", canonical},
      {"{67e55044-10b1-426f-9247-bb680e5fe0c8}", canonical},
      {"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8", canonical},
      {"", "UUID parsing failed: invalid length: expected length 32 for simple format, found 0"},
      {"67e5504410b1426f9247bb680e5fe0cX",
       "UUID parsing failed: invalid character: found `X` at 32"},
      {"67e55044-10b1-426f-9247-bb680e5fe0cg",
       "UUID parsing failed: invalid character: found `g` at 36"},
      {"67e55044-10b1-426f-9247bb680e5fe0c8",
       "UUID parsing failed: invalid group count: expected 5, found 4"},
      {"67e5504-410b1-426f-9247-bb680e5fe0c8",
       "UUID parsing failed: invalid group length in group 0: expected 8, found 7"},
      {"67e55044-10b1-426f-9247-bb680e5fe0c",
       "UUID parsing failed: invalid group length in group 4: expected 12, found 11"},
  };
  for (const UuidCase& c : cases) {
    // The reader is called without CommandArguments, so the error is its bare message with no
    // "invalid args" prefix.
    auto id = arguments::entity_id(json::Value::string(c.text));
    EXPECT_EQ(id ? id->to_string() : id.error().message, c.outcome) << c.text;
  }
}

}  // namespace
}  // namespace tessaryn::app
