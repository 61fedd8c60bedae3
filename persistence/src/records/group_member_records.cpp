/*
 * Builds the tables for members of simultaneous and follows groups, as the school record and as
 * history events carry them. One helper writes out the two kinds, and four functions each keep a
 * static record made from it under a different name. A change to a key in the helper therefore
 * changes all four forms at once.
 */
#include "persistence/src/records/group_member_records.hpp"

#include <string>

#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {
namespace {

// The name is taken by value and moved into the union, so each call makes an independent
// description that its caller then owns.
json::TaggedUnion<decltype(domain::GroupMember::value)> group_member_kinds(std::string name) {
  using Requirement = domain::GroupMember::Requirement;
  using ElectiveBlock = domain::GroupMember::ElectiveBlock;
  // Index tags stand beside the "kind" names, so keep requirement before electiveBlock. The
  // block's key is "blockId" here, while a roster pin uses "electiveBlockId".
  return json::TaggedUnion<decltype(domain::GroupMember::value)>(std::move(name), "kind")
      .record<Requirement>("requirement", "Requirement",
                           {
                               id_field("classGroupId", &Requirement::class_group_id),
                               id_field("subjectId", &Requirement::subject_id),
                           })
      .record<ElectiveBlock>("electiveBlock", "ElectiveBlock",
                             {id_field("blockId", &ElectiveBlock::block_id)})
      .accept_index_tags();
}

}  // namespace

const TaggedRecord<domain::SimultaneousMember>& simultaneous_member_record() {
  static const TaggedRecord<domain::SimultaneousMember> record(
      group_member_kinds("SimultaneousMemberMemento"));
  return record;
}

const TaggedRecord<domain::FollowsMember>& follows_member_record() {
  static const TaggedRecord<domain::FollowsMember> record(
      group_member_kinds("FollowsMemberMemento"));
  return record;
}

const TaggedRecord<domain::SimultaneousMember>& event_simultaneous_member_record() {
  static const TaggedRecord<domain::SimultaneousMember> record(
      group_member_kinds("SimultaneousMember"));
  return record;
}

const TaggedRecord<domain::FollowsMember>& event_follows_member_record() {
  static const TaggedRecord<domain::FollowsMember> record(group_member_kinds("FollowsMember"));
  return record;
}

}  // namespace tessaryn::persistence
