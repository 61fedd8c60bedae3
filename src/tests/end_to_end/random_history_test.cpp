// A school built by a few hundred changes drawn at random (some of them refused, some of them
// reverts to an earlier version), each answer kept by the version it made: every version
// previews as its change answered it, a revert answers the school of its target, a refused
// change leaves the school as it was, and a restart reads the last answer back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "command_call.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

constexpr std::chrono::seconds kHistoryCallTimeout{60};
// Shaped as a version 4 UUID (the 4 and the 8 are its version and variant digits), so it is a
// well-formed id.
constexpr std::string_view kUnknownId = "00000000-0000-4000-8000-000000000000";

using Draw = std::mt19937;

// Adds the quotes and escapes nothing, so the text must hold no quote, backslash or control
// character.
std::string json_string(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A list the school does not have gives no ids, just as an empty one does; `some` turns both into
// the unknown id.
std::vector<std::string> ids_of(const json::Value& school, std::string_view list) {
  std::vector<std::string> ids;
  if (const json::Value* found = school.find(list)) {
    for (const json::Value& element : found->elements()) ids.push_back(text_of(element, "id"));
  }
  return ids;
}

// One of `ids`, now and then an id that names nothing (always when there is none).
std::string some(const std::vector<std::string>& ids, Draw& draw) {
  // The empty check comes first: it spares a draw and keeps the modulo below from dividing by
  // zero. With ids to choose from, one draw in twenty still gives the unknown id.
  if (ids.empty() || draw() % 20 == 0) return std::string(kUnknownId);
  return ids[draw() % ids.size()];
}

// 8 gives "08" and 16 gives "16"; the hours passed here run from 8 to 16.
std::string two_digits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Seven names by a hundred numbers make 700 texts, so names do repeat within one history. Most of
// them hold letters outside ASCII, which must come back from storage unchanged.
std::string some_name(Draw& draw) {
  static constexpr std::string_view kNames[] = {"Ada", "Élodie", "Ñu", "Zoë", "Kai", "Δ", "Ōta"};
  return std::string(kNames[draw() % std::size(kNames)]) + std::to_string(draw() % 100);
}

// `texts` must not be empty. A text listed twice is drawn twice as often: {"Class", "Class",
// "Break"} gives a class slot two times in three.
std::string some_of(std::initializer_list<std::string_view> texts, Draw& draw) {
  return std::string(texts.begin()[draw() % texts.size()]);
}

// The class group and subject of each of the school's requirements, as members of a JSON object.
std::vector<std::string> requirements_of(const json::Value& school) {
  // Each entry has neither a leading comma nor braces, so that `requirement` can append it to an
  // open object and `some_member` can put a kind before it. The school must have `classGroups`,
  // and each group its `weeklySubjectRequirements`, since both are dereferenced unchecked.
  std::vector<std::string> requirements;
  for (const json::Value& group : school.find("classGroups")->elements()) {
    for (const json::Value& required : group.find("weeklySubjectRequirements")->elements()) {
      requirements.push_back(R"("classGroupId":")" + text_of(group, "id") + R"(","subjectId":")" +
                             text_of(required, "subjectId") + "\"");
    }
  }
  return requirements;
}

// One of the school's requirements, now and then one that names nothing.
std::string requirement(const json::Value& school, Draw& draw) {
  // Group and subject come from the same requirement. Drawn apart, they would often form a pair
  // that the school does not have.
  const std::vector<std::string> requirements = requirements_of(school);
  if (requirements.empty() || draw() % 20 == 0) {
    return R"(,"classGroupId":")" + std::string(kUnknownId) + R"(","subjectId":")" +
           std::string(kUnknownId) + "\"";
  }
  return "," + requirements[draw() % requirements.size()];
}

// A class group's requirement, or an elective block, as a member of a linked group.
std::string some_member(const json::Value& school, Draw& draw) {
  std::vector<std::string> requirements;
  for (const std::string& members : requirements_of(school)) {
    requirements.push_back(R"({"kind":"requirement",)" + members + "}");
  }
  const std::vector<std::string> blocks = ids_of(school, "electives");
  // Without requirements the member is an elective block, with the unknown id if there are no
  // blocks either. With both at hand, one draw in four gives a block; with requirements alone, no
  // draw is spent on the choice.
  if (requirements.empty() || (!blocks.empty() && draw() % 4 == 0)) {
    return R"({"kind":"electiveBlock","blockId":")" + some(blocks, draw) + "\"}";
  }
  return requirements[draw() % requirements.size()];
}

// A command and the function that writes its body. The function gets the school as last answered,
// so the ids it draws are those the school holds at that step.
struct Change {
  std::string command;
  std::function<std::string(const std::string& school_id, const json::Value& school, Draw&)> body;
};

// The lambdas below each return a piece of a JSON object: `in` opens it and leaves it open, the
// others start with a comma, and each body adds the closing brace. The bodies capture by copy
// because they are called after this function has returned, when its locals are gone.
std::vector<Change> changes() {
  const auto in = [](const std::string& school_id) {
    return R"({"schoolId":")" + school_id + "\"";
  };
  const auto teacher = [](const json::Value& s, Draw& d) {
    return R"(,"teacherId":")" + some(ids_of(s, "teachers"), d) + "\"";
  };
  const auto subject = [](const json::Value& s, Draw& d) {
    return R"(,"subjectId":")" + some(ids_of(s, "subjects"), d) + "\"";
  };
  const auto group = [](const json::Value& s, Draw& d) {
    return R"(,"classGroupId":")" + some(ids_of(s, "classGroups"), d) + "\"";
  };
  const auto slot = [](const json::Value& s, Draw& d) {
    return R"(,"timeSlotId":")" + some(ids_of(s, "bellSchedule"), d) + "\"";
  };
  // The blocks of the fixed patterns add up to 3 and to 2, while a requirement is given 1, 2, 3, 4
  // or 60 weekly slots, so a pattern may or may not add up to the slots of what it is set on.
  const auto pattern = [](Draw& d) {
    return some_of({R"({"kind":"spread"})", R"({"kind":"fixedBlocks","blocks":[2,1]})",
                    R"({"kind":"fixedBlocks","blocks":[1,1],"gaps":[2]})"},
                   d);
  };
  return {
      {"add_teacher",
       [=](const std::string& id, const json::Value&, Draw& d) {
         // Only 40 cards, T-0 to T-39, so a history with many teachers draws some card again.
         return in(id) + R"(,"idCard":"T-)" + std::to_string(d() % 40) + R"(","fullName":")" +
                some_name(d) + "\"}";
       }},
      {"rename_teacher",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         return in(id) + teacher(s, d) + R"(,"newName":")" + some_name(d) + "\"}";
       }},
      {"remove_teacher", [=](const std::string& id, const json::Value& s,
                             Draw& d) { return in(id) + teacher(s, d) + "}"; }},
      {"add_subject", [=](const std::string& id, const json::Value&,
                          Draw& d) { return in(id) + R"(,"name":")" + some_name(d) + "\"}"; }},
      {"set_subject_code",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         // The choices carry their own quotes, as they go into the body as they are; the second is
         // an empty JSON string.
         return in(id) + subject(s, d) + R"(,"code":)" + some_of({"\"MAT\"", "\"\"", "\"a\""}, d) +
                "}";
       }},
      {"remove_subject", [=](const std::string& id, const json::Value& s,
                             Draw& d) { return in(id) + subject(s, d) + "}"; }},
      {"add_class_group",
       [=](const std::string& id, const json::Value&, Draw& d) {
         return in(id) + R"(,"name":")" + some_name(d) + R"(","numberOfStudents":)" +
                some_of({"24", "30", "28", "0"}, d) + "}";
       }},
      {"set_class_group_size",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         return in(id) + group(s, d) + R"(,"numberOfStudents":)" + some_of({"12", "28", "0"}, d) +
                "}";
       }},
      {"remove_class_group", [=](const std::string& id, const json::Value& s,
                                 Draw& d) { return in(id) + group(s, d) + "}"; }},
      {"assign_weekly_subject_requirement",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         // Group and subject are drawn apart here, so the pair may be new or already have a
         // requirement.
         return in(id) + group(s, d) + subject(s, d) + R"(,"weeklySlots":)" +
                some_of({"1", "2", "3", "4", "60"}, d) + "}";
       }},
      {"assign_teacher_to_class_group",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         return in(id) + requirement(s, d) + teacher(s, d) + "}";
       }},
      {"set_subject_requirement_block_pattern",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         return in(id) + requirement(s, d) + R"(,"blockPattern":)" + pattern(d) + "}";
       }},
      {"add_room",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         // Half of the rooms get an empty `subjectIds`, the others one id, which may be the
         // unknown one.
         return in(id) + R"(,"name":")" + some_name(d) + R"(","capacity":)" +
                some_of({"30", "40", "0"}, d) + R"(,"subjectIds":[)" +
                (d() % 2 == 0 ? json_string(some(ids_of(s, "subjects"), d)) : "") + "]}";
       }},
      {"remove_room",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         return in(id) + R"(,"roomId":")" + some(ids_of(s, "rooms"), d) + "\"}";
       }},
      {"add_time_slot_to_days",
       [=](const std::string& id, const json::Value&, Draw& d) {
         // The start is a whole hour from 8 to 15 and the end one hour later, 15:00 to 16:00 at
         // the latest. Two slots of one day therefore either cover the same hour or do not
         // overlap.
         const int hour = 8 + static_cast<int>(d() % 8);
         return in(id) + R"(,"days":[)" +
                some_of({R"("Monday")", R"("Tuesday","Friday")", R"("Wednesday","Thursday")"}, d) +
                R"(],"startTime":")" + two_digits(hour) + R"(:00","endTime":")" +
                two_digits(hour + 1) + R"(:00","onCallTeachersRequired":0,"kind":)" +
                some_of({R"("Class")", R"("Class")", R"("Break")"}, d) + "}";
       }},
      {"remove_time_slot", [=](const std::string& id, const json::Value& s,
                               Draw& d) { return in(id) + slot(s, d) + "}"; }},
      {"set_teacher_slot_avoidance",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         return in(id) + teacher(s, d) + slot(s, d) + R"(,"level":)" +
                some_of({R"("Soft")", R"("Strong")", R"("Blocked")"}, d) + "}";
       }},
      {"block_class_group_slot", [=](const std::string& id, const json::Value& s,
                                     Draw& d) { return in(id) + group(s, d) + slot(s, d) + "}"; }},
      {"add_turn", [=](const std::string& id, const json::Value&,
                       Draw& d) { return in(id) + R"(,"name":")" + some_name(d) + "\"}"; }},
      {"set_time_slot_turn",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         // One time in three the turn is a JSON null, left without quotes; otherwise it is a
         // quoted id.
         return in(id) + slot(s, d) + R"(,"turnId":)" +
                (d() % 3 == 0 ? "null" : json_string(some(ids_of(s, "turns"), d))) + "}";
       }},
      {"add_elective_block",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         // The block asks for 2 weekly slots, so of the fixed patterns [1,1] adds up to it and
         // [2,1] does not.
         return in(id) + R"(,"name":")" + some_name(d) +
                R"(","subjectAssignments":[{"subjectId":")" + some(ids_of(s, "subjects"), d) +
                R"(","teacherId":null,"coTeacherId":null}],)" +
                R"("participatingClassGroupIds":[")" + some(ids_of(s, "classGroups"), d) +
                R"("],"weeklySlotsRequired":2})";
       }},
      {"set_elective_block_block_pattern",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         return in(id) + R"(,"blockId":")" + some(ids_of(s, "electives"), d) +
                R"(","blockPattern":)" + pattern(d) + "}";
       }},
      {"add_simultaneous_group",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         // The two members are drawn independently, so both can be the same requirement or block.
         return in(id) + R"(,"name":")" + some_name(d) + R"(","members":[)" + some_member(s, d) +
                "," + some_member(s, d) + "]}";
       }},
      {"add_follows_group",
       [=](const std::string& id, const json::Value& s, Draw& d) {
         return in(id) + R"(,"name":")" + some_name(d) + R"(","before":)" + some_member(s, d) +
                R"(,"after":)" + some_member(s, d) + R"(,"allowBreak":false})";
       }},
      {"rename_school",
       [](const std::string& id, const json::Value&, Draw& d) {
         // This command takes the school's id as `id` and not as `schoolId`, so the body is
         // written without `in`.
         return R"({"id":")" + id + R"(","newName":")" + some_name(d) + "\"}";
       }},
  };
}

// Sends commands about one school to whichever program it points at. It does not own the program,
// which must outlive each call; after a restart `set_program` has to come before the next `send`.
class RandomHistory {
 public:
  RandomHistory(RunningProgram& program, std::string school_id)
      : program_(&program), school_id_(std::move(school_id)) {}

  Answer send(const std::string& command, const std::string& body) const {
    return call(*program_, command, body, kHistoryCallTimeout);
  }

  json::Value school() const {
    const Answer answer = send("get_school", R"({"id":")" + school_id_ + "\"}");
    // A failed expectation does not stop here, so the caller then goes on with whatever value the
    // answer held.
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.value;
  }

  std::uint64_t latest_version() const {
    // Asks for a single event and takes it as the newest. A school without events counts as
    // version 0, the key under which the test keeps the school before its first change.
    const Answer events =
        send("list_school_events", R"({"schoolId":")" + school_id_ + R"(","limit":1})");
    EXPECT_EQ(events.status, 200) << events.body;
    if (events.value.elements().empty()) return 0;
    return events.value.elements()[0].find("version")->as_unsigned();
  }

  void set_program(RunningProgram& program) { program_ = &program; }

 private:
  RunningProgram* program_;
  std::string school_id_;
};

TEST(ServeHistory, EveryVersionOfARandomHistoryReadsBackAsItsChangeAnsweredIt) {
  // Declared before the program, so destroyed after it: the program has ended by the time its data
  // folder is removed.
  TemporaryFolder folder;
  const auto data = folder.path() / "data";
  // Held by pointer so that the test can put a second program in its place over the same data.
  auto program = std::make_unique<RunningProgram>(data);
  ASSERT_GT(program->port(), 0) << program->error_output();
  const Answer created = call(*program, "create_school", R"({"name":"Azar"})", kHistoryCallTimeout);
  ASSERT_EQ(created.status, 200) << created.body;
  const std::string school_id = text_of(created.value, "id");
  RandomHistory history(*program, school_id);

  std::map<std::uint64_t, json::Value> answered;  // by the version each answer made
  json::Value school = history.school();
  // The starting school is kept too, so there is a version to revert to from the first step on.
  answered[0] = school;
  const std::vector<Change> kinds = changes();
  // The additions and assignments three times as often as the rest, so that there is something to
  // change.
  std::vector<std::size_t> weighted;
  // Each kind's index is repeated by its weight: 11 of the 25 kinds go in three times and 14 once,
  // 47 entries in all, so `add_teacher` is drawn 3 times in 47 and `remove_teacher` once.
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    const std::string& command = kinds[kind].command;
    const int copies = command.starts_with("add_") || command.starts_with("assign_") ? 3 : 1;
    for (int copy = 0; copy < copies; ++copy) weighted.push_back(kind);
  }
  // A fixed seed, and the standard defines the numbers this generator gives, so each run draws
  // from the same sequence.
  Draw draw(20261221);
  // Each step adds to exactly one of the three counts, which sum to 320 at the end.
  int accepted = 0;
  int refused = 0;
  int reverts = 0;
  for (int step = 0; step < 320; ++step) {
    if (draw() % 12 == 0) {
      // One of the last twenty versions, so that the school keeps growing.
      auto target = answered.end();
      // Steps back from the end by 1 to 20, or by at most the number of versions kept: with 5 of
      // them the remainder is 0 to 4 and the step -1 to -5. The cast to a signed type comes before
      // the subtraction, which would otherwise wrap around.
      std::advance(target, -1 - static_cast<std::ptrdiff_t>(
                                    draw() % std::min<std::size_t>(20, answered.size())));
      const Answer reverted = history.send(
          "revert_school_to", R"({"schoolId":")" + school_id + R"(","targetVersion":)" +
                                  std::to_string(target->first) + "}");
      ASSERT_EQ(reverted.status, 200) << reverted.body;
      EXPECT_EQ(reverted.value, target->second) << "revert to version " << target->first;
      school = reverted.value;
      // The answer is kept under the newest version after the revert, so a later revert can go
      // back to this one.
      answered[history.latest_version()] = school;
      ++reverts;
      continue;
    }
    const Change& change = kinds[weighted[draw() % weighted.size()]];
    const std::string body = change.body(school_id, school, draw);
    const Answer answer = history.send(change.command, body);
    if (answer.status == 200) {
      // The answer to a rename is not taken as the school; the school is read again instead, so
      // that `answered` holds whole schools only.
      school = change.command == "rename_school" ? history.school() : answer.value;
      answered[history.latest_version()] = school;
      ++accepted;
    } else {
      // A refusal has to be a 400. Another status ends the test here, with the command and body
      // that brought it about.
      ASSERT_EQ(answer.status, 400) << change.command << " " << body << ": " << answer.body;
      EXPECT_EQ(history.school(), school)
          << "the refused " << change.command << " " << body << " changed the school";
      ++refused;
    }
  }
  // The draw makes a history of many kinds of change, and refusals among them.
  EXPECT_GT(accepted, 150);
  EXPECT_GT(refused, 20);
  EXPECT_GT(reverts, 10);

  // Runs after the last change, so that early versions are rebuilt with the whole later history,
  // reverts included, already stored.
  for (const auto& [version, expected] : answered) {
    const Answer preview =
        history.send("preview_school_version", R"({"schoolId":")" + school_id + R"(","version":)" +
                                                   std::to_string(version) + "}");
    ASSERT_EQ(preview.status, 200) << preview.body;
    EXPECT_EQ(preview.value, expected) << "version " << version;
  }

  // The first program must have ended before the second opens the same data folder.
  ASSERT_EQ(program->stop(), 0) << program->error_output();
  program = std::make_unique<RunningProgram>(data);
  ASSERT_GT(program->port(), 0) << program->error_output();
  // The assignment above destroyed the first program's object, to which `history` still points
  // until this call.
  history.set_program(*program);
  EXPECT_EQ(history.school(), school);
  // The map is ordered by version, so its last key is the newest one; the previews and the restart
  // must not have added another.
  EXPECT_EQ(history.latest_version(), answered.rbegin()->first);
  const Answer described =
      history.send("describe_school_history", R"({"schoolId":")" + school_id + R"(","limit":50})");
  EXPECT_EQ(described.status, 200) << described.body;
}

}  // namespace
}  // namespace tessaryn::app::testing
