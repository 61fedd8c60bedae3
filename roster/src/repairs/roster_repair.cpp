/*
 * Turns repair suggestions into JSON objects and back, using one table that pairs a tag with a
 * variant alternative and its fields. Writing picks the entry for the alternative the variant
 * holds. Reading goes the other way, from the tag under "kind" to the alternative whose fields are
 * then read. The two JSON functions keep no state of their own and only forward to that table, so
 * a change to the stored form is made in the table.
 */
#include "roster/src/repairs/roster_repair.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value_readers.hpp"

namespace tessaryn::roster {

// The table is a function-local static: it is built on the first call, and later calls return the
// same object. Other tables may therefore ask for it while they are being built, as the repairs
// list of RosterSolution does, without depending on the order in which source files are
// initialised. The using-declarations keep the json names local to this function.
const json::TaggedUnion<RosterRepair>& RosterRepair::table() {
  using json::optional;
  using json::read_string;
  using json::read_u32;
  using json::read_u8;
  using json::required;
  // The records stand in the same order as the alternatives of the variant, because a kind's
  // position serves as its index; a new kind has to take the same place in both lists. The tags
  // and field names are the stored form, so renaming one makes repairs already stored under the
  // old name unreadable. Ids are optional because older repairs lack them, and they name a reader
  // and a writer, while plain texts and numbers name just a reader. For example, RaiseWeeklyCap
  // with teacher "Ana" and extra 2 gets the kind "raiseWeeklyCap", the teacher "Ana" and the extra
  // 2.
  static const auto table =
      json::TaggedUnion<RosterRepair>("RosterRepair", "kind")
          .record<UnblockTeacherSlot>(
              "unblockTeacherSlot", "UnblockTeacherSlot",
              {
                  required("teacher", &UnblockTeacherSlot::teacher, read_string),
                  required("day", &UnblockTeacherSlot::day, read_u8),
                  required("start", &UnblockTeacherSlot::start, read_string),
                  optional("teacherId", &UnblockTeacherSlot::teacher_id, domain::read_entity_id,
                           domain::write_entity_id),
              })
          .record<RaiseWeeklyCap>("raiseWeeklyCap", "RaiseWeeklyCap",
                                  {
                                      required("teacher", &RaiseWeeklyCap::teacher, read_string),
                                      required("extra", &RaiseWeeklyCap::extra, read_u32),
                                  })
          .record<EaseDailyMinimum>(
              "easeDailyMinimum", "EaseDailyMinimum",
              {
                  required("teacher", &EaseDailyMinimum::teacher, read_string),
                  required("day", &EaseDailyMinimum::day, read_u8),
                  required("shortfall", &EaseDailyMinimum::shortfall, read_u32),
              })
          .record<DropSessions>("dropSessions", "DropSessions",
                                {
                                    required("item", &DropSessions::item, read_string),
                                    required("count", &DropSessions::count, read_u32),
                                    optional("classGroupId", &DropSessions::class_group_id,
                                             domain::read_entity_id, domain::write_entity_id),
                                    optional("subjectId", &DropSessions::subject_id,
                                             domain::read_entity_id, domain::write_entity_id),
                                    optional("electiveBlockId", &DropSessions::elective_block_id,
                                             domain::read_entity_id, domain::write_entity_id),
                                })
          .record<AddOnCallCover>("addOnCallCover", "AddOnCallCover",
                                  {
                                      required("day", &AddOnCallCover::day, read_u8),
                                      required("start", &AddOnCallCover::start, read_string),
                                      required("missing", &AddOnCallCover::missing, read_u32),
                                  })
          .record<CompleteActivity>(
              "completeActivity", "CompleteActivity",
              {
                  required("activity", &CompleteActivity::activity, read_string),
                  required("missing", &CompleteActivity::missing, read_u32),
                  optional("activityId", &CompleteActivity::activity_id, domain::read_entity_id,
                           domain::write_entity_id),
              })
          .record<AddRooms>("addRooms", "AddRooms",
                            {
                                required("day", &AddRooms::day, read_u8),
                                required("start", &AddRooms::start, read_string),
                                required("missing", &AddRooms::missing, read_u32),
                            })
          .record<AddRoomCapacity>("addRoomCapacity", "AddRoomCapacity",
                                   {
                                       required("room", &AddRoomCapacity::room, read_string),
                                       required("missing", &AddRoomCapacity::missing, read_u32),
                                       optional("roomId", &AddRoomCapacity::room_id,
                                                domain::read_entity_id, domain::write_entity_id),
                                   })
          .record<UnpinSlot>("unpinSlot", "UnpinSlot",
                             {
                                 required("label", &UnpinSlot::label, read_string),
                                 required("day", &UnpinSlot::day, read_u8),
                                 required("start", &UnpinSlot::start, read_string),
                                 optional("classGroupId", &UnpinSlot::class_group_id,
                                          domain::read_entity_id, domain::write_entity_id),
                                 optional("subjectId", &UnpinSlot::subject_id,
                                          domain::read_entity_id, domain::write_entity_id),
                                 optional("electiveBlockId", &UnpinSlot::elective_block_id,
                                          domain::read_entity_id, domain::write_entity_id),
                             });
  // The reference stays valid after the return because the table has static storage, so callers
  // may keep it.
  return table;
}

// Adds the repair to a writer the caller owns and finishes, so a repair can be one value inside a
// larger document.
void RosterRepair::write_json(json::Writer& writer, const RosterRepair& repair) {
  table().write(writer, repair);
}

// Failure comes back as the error of the result, and the caller's context is handed on unchanged.
// A whole roster does not pass through here: its list reader uses the table directly.
json::Result<RosterRepair> RosterRepair::read_json(const json::Value& value,
                                                   const json::Context& context) {
  return table().read(value, context);
}

}  // namespace tessaryn::roster
