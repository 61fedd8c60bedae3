/*
 * Builds the tagged JSON form of a roster pin, which fixes either a class group's session or an
 * elective block to a time slot. The static table is made on the first call and shared from then
 * on.
 */
#include "persistence/src/records/roster_pin_record.hpp"

#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const TaggedRecord<domain::RosterPin>& roster_pin_record() {
  using Session = domain::RosterPin::Session;
  using BlockSlot = domain::RosterPin::ElectiveBlockSlot;
  // Both kinds carry "timeSlotId", so the tag decides which struct is filled. Index tags are
  // accepted as well, so keep session first.
  static const TaggedRecord<domain::RosterPin> record(
      json::TaggedUnion<decltype(domain::RosterPin::value)>("RosterPin", "kind")
          .record<Session>("session", "Session",
                           {
                               id_field("classGroupId", &Session::class_group_id),
                               id_field("subjectId", &Session::subject_id),
                               id_field("timeSlotId", &Session::time_slot_id),
                           })
          .record<BlockSlot>("electiveBlockSlot", "ElectiveBlockSlot",
                             {
                                 id_field("electiveBlockId", &BlockSlot::elective_block_id),
                                 id_field("timeSlotId", &BlockSlot::time_slot_id),
                             })
          .accept_index_tags());
  return record;
}

}  // namespace tessaryn::persistence
