// The structured arguments that only the page sends: group members, elective subject
// assignments, hand edits of a roster and the export labels, with the names their errors give.
#include <optional>
#include <string>

#include "domain/src/stored/stored_choices.hpp"
#include "json/src/record_table.hpp"
#include "json/src/tagged_union.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/record_fields.hpp"
#include "persistence/src/records/tagged_record.hpp"
#include "src/commands/argument_values.hpp"

namespace tessaryn::app::arguments {
namespace {

using persistence::id_field;

// Absent or null: none.
template <class T>
json::Field<T> optional_id_field(std::string key, std::optional<domain::EntityId> T::*member) {
  // Both directions use the entity id functions, so T only decides which record the field belongs
  // to. The key is moved in, and the field refers to its member by pointer, so it needs no object
  // when it is built.
  return json::optional(std::move(key), member, domain::read_entity_id, domain::write_entity_id);
}

// Builds the table for one group member, told apart by "kind": "requirement" carries a class group
// and a subject, "electiveBlock" carries a block alone. For example, {"kind": "electiveBlock",
// "blockId": id} gives an ElectiveBlock. The name is a parameter because the same domain type is
// read under two names.
persistence::TaggedRecord<domain::GroupMember> group_member_table(std::string name) {
  using Requirement = domain::GroupMember::Requirement;
  using ElectiveBlock = domain::GroupMember::ElectiveBlock;
  // The union is declared over the variant held in GroupMember::value, and TaggedRecord wraps it
  // so that callers read and get a GroupMember rather than the bare variant.
  return persistence::TaggedRecord<domain::GroupMember>(
      json::TaggedUnion<decltype(domain::GroupMember::value)>(std::move(name), "kind")
          .record<Requirement>("requirement", "Requirement",
                               {
                                   id_field("classGroupId", &Requirement::class_group_id),
                                   id_field("subjectId", &Requirement::subject_id),
                               })
          .record<ElectiveBlock>("electiveBlock", "ElectiveBlock",
                                 {id_field("blockId", &ElectiveBlock::block_id)}));
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Initialization of a function-local static is thread-safe.
const persistence::TaggedRecord<domain::GroupMember>& simultaneous_member_table() {
  static const auto table = group_member_table("SimultaneousMemberDto");
  return table;
}

// Has the same kinds and keys as the simultaneous table and differs only in its name, which is why
// it is a second table and not a shared one.
const persistence::TaggedRecord<domain::GroupMember>& follows_member_table() {
  static const auto table = group_member_table("FollowsMemberDto");
  return table;
}

// The order of the fields matters as well as their keys: in the array form the subject comes
// first, then the teacher, then the co-teacher. Moving a field here would change what an array
// means, and the length check in elective_subject_assignment relies on this order.
const json::RecordTable<domain::ElectiveSubjectAssignment>& elective_assignment_table() {
  using R = domain::ElectiveSubjectAssignment;
  static const json::RecordTable<R> table("ElectiveSubjectAssignmentDto",
                                          {
                                              id_field("subjectId", &R::subject_id),
                                              optional_id_field("teacherId", &R::teacher_id),
                                              optional_id_field("coTeacherId", &R::co_teacher_id),
                                          });
  return table;
}

// A slot is named by its day and its start and end, not by an id. The day goes through the day
// name table in both directions, while start and end are kept as the text given.
const json::RecordTable<roster::SlotRef>& slot_ref_table() {
  using R = roster::SlotRef;
  static const json::RecordTable<R> table(
      "SlotRef", {
                     json::required("dayOfWeek", &R::day_of_week, domain::day_of_week_names(),
                                    json::writer_of(domain::day_of_week_names())),
                     json::required("start", &R::start, json::read_string),
                     json::required("end", &R::end, json::read_string),
                 });
  return table;
}

// Gives the table's write the shape of a plain function, so that slot_field can hand it over as
// the writer of a nested member.
void write_slot_ref(json::Writer& writer, const roster::SlotRef& slot) {
  slot_ref_table().write(writer, slot);
}

// Makes a required member that holds a whole slot, with the slot table itself as its reader. It
// serves both the session references and the edits that name a slot directly.
template <class T>
json::Field<T> slot_field(std::string key, roster::SlotRef T::*member) {
  return json::required(std::move(key), member, slot_ref_table(), write_slot_ref);
}

// A session is either a class group's subject or a subject of an elective block, in each case at a
// given slot. Because a tag may also be a position, changing the order of the kinds can change
// which one a position names.
const json::TaggedUnion<roster::RosterSessionRef>& session_ref_table() {
  using Assignment = roster::AssignmentRef;
  using Elective = roster::ElectiveSubjectRef;
  static const auto table =
      json::TaggedUnion<roster::RosterSessionRef>("RosterSessionRef", "kind")
          .record<Assignment>("assignment", "Assignment",
                              {
                                  id_field("classGroupId", &Assignment::class_group_id),
                                  id_field("subjectId", &Assignment::subject_id),
                                  slot_field("slot", &Assignment::slot),
                              })
          .record<Elective>("electiveSubject", "ElectiveSubject",
                            {
                                id_field("blockId", &Elective::block_id),
                                id_field("subjectId", &Elective::subject_id),
                                slot_field("slot", &Elective::slot),
                            })
          .accept_index_tags();
  return table;
}

// A session reference sits inside an edit, read as buffered content: its tag may also be the
// kind's position, and its day a one-member object.
json::Result<roster::RosterSessionRef> read_session_ref(const json::Value& value,
                                                        const json::Context& context) {
  // The flag is set on a copy, so it holds for this reference and the slot inside it. The caller's
  // context is untouched, and the edit's other members, such as "roomId", are read without it.
  json::Context nested = context;
  nested.event_forms = true;
  return session_ref_table().read(value, nested);
}

void write_session_ref(json::Writer& writer, const roster::RosterSessionRef& session) {
  session_ref_table().write(writer, session);
}

// Reads through read_session_ref and not through the table directly, as slot_field does. Passing
// the table here would lose the extra forms that a session reference accepts.
template <class T>
json::Field<T> session_field(std::string key, roster::RosterSessionRef T::*member) {
  return json::required(std::move(key), member, read_session_ref, write_session_ref);
}

// Each kind of edit lists its own members. For example, {"kind": "moveToRoom", "session": {...},
// "roomId": id} gives a MoveToRoom. An assign kind and its unassign counterpart take the same
// members, so only the tag tells them apart. Positions are not enabled as tags at this level,
// unlike in the session references inside.
const json::TaggedUnion<roster::RosterEditCommand>& edit_command_table() {
  using namespace roster;
  static const auto table =
      json::TaggedUnion<RosterEditCommand>("RosterEditCommand", "kind")
          .record<SwapRooms>("swapRooms", "SwapRooms",
                             {
                                 session_field("a", &SwapRooms::a),
                                 session_field("b", &SwapRooms::b),
                             })
          .record<MoveToRoom>("moveToRoom", "MoveToRoom",
                              {
                                  session_field("session", &MoveToRoom::session),
                                  id_field("roomId", &MoveToRoom::room_id),
                              })
          .record<AssignOnCall>("assignOnCall", "AssignOnCall",
                                {
                                    slot_field("slot", &AssignOnCall::slot),
                                    id_field("teacherId", &AssignOnCall::teacher_id),
                                })
          .record<UnassignOnCall>("unassignOnCall", "UnassignOnCall",
                                  {
                                      slot_field("slot", &UnassignOnCall::slot),
                                      id_field("teacherId", &UnassignOnCall::teacher_id),
                                  })
          .record<AssignComplementary>(
              "assignComplementary", "AssignComplementary",
              {
                  slot_field("slot", &AssignComplementary::slot),
                  id_field("teacherId", &AssignComplementary::teacher_id),
                  id_field("activityId", &AssignComplementary::activity_id),
              })
          .record<UnassignComplementary>(
              "unassignComplementary", "UnassignComplementary",
              {
                  slot_field("slot", &UnassignComplementary::slot),
                  id_field("teacherId", &UnassignComplementary::teacher_id),
                  id_field("activityId", &UnassignComplementary::activity_id),
              });
  return table;
}

// Derives the fields from kExportLabelKeys, where each entry pairs a key with the member it fills.
// Every listed label is required and must be a string, so an entry added there becomes a required
// key here.
std::vector<json::Field<exporters::ExportLabels>> export_label_fields() {
  std::vector<json::Field<exporters::ExportLabels>> fields;
  for (const exporters::ExportLabelKey& label : exporters::kExportLabelKeys) {
    fields.push_back(json::required(std::string(label.key), label.member, json::read_string));
  }
  return fields;
}

}  // namespace

// list_of turns the reader of one member into a reader of an array of them, which is then applied
// to the value at once.
json::Result<std::vector<domain::SimultaneousMember>> simultaneous_members(
    const json::Value& value, const json::Context& context) {
  return json::list_of(simultaneous_member_table())(value, context);
}

// Reads a single member, not a list, under the name of the follows table.
json::Result<domain::FollowsMember> follows_member(const json::Value& value,
                                                   const json::Context& context) {
  return follows_member_table().read(value, context);
}

// In the array form the teacher (or null) must follow the subject; only the co-teacher may
// be left out.
json::Result<domain::ElectiveSubjectAssignment> elective_subject_assignment(
    const json::Value& value, const json::Context& context) {
  // This check has to come before the table, where both teacher fields are optional. [subject] has
  // 1 element and is refused; [subject, null] has 2 and goes on, leaving both teachers unset. The
  // object form skips the check, so "teacherId" may be absent there.
  if (value.kind() == json::Kind::array && value.elements().size() < 2) {
    return std::unexpected(json::Error::invalid_length(
        value.elements().size(), "struct ElectiveSubjectAssignmentDto with 3 elements", value));
  }
  return elective_assignment_table().read(value, context);
}

// Uses the function above as the element reader, not the table, so that the length rule also holds
// for each assignment in the list.
json::Result<std::vector<domain::ElectiveSubjectAssignment>> elective_subject_assignments(
    const json::Value& value, const json::Context& context) {
  return json::list_of(elective_subject_assignment)(value, context);
}

json::Result<roster::RosterEditCommand> roster_edit_command(const json::Value& value,
                                                            const json::Context& context) {
  return edit_command_table().read(value, context);
}

json::Result<exporters::ExportLabels> export_labels(const json::Value& value,
                                                    const json::Context& context) {
  // Built once, on the first call, from the derived fields.
  static const json::RecordTable<exporters::ExportLabels> table("ExportLabels",
                                                                export_label_fields());
  return table.read(value, context);
}

}  // namespace tessaryn::app::arguments
