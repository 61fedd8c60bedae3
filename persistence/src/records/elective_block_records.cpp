/*
 * Describes the JSON form of an elective block and of the subject assignments inside it. The
 * assignment form is written once and built into two tables that differ only in name, one for the
 * school record and one for history events. The block table nests the first of them.
 */
#include "persistence/src/records/elective_block_records.hpp"

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/block_pattern_record.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

namespace {

// Both callers pass string literals, so the view stays valid however long the static tables live.
json::RecordTable<domain::ElectiveSubjectAssignment> assignment_table(std::string_view name) {
  using R = domain::ElectiveSubjectAssignment;
  return json::RecordTable<R>(name, {
                                        id_field("subjectId", &R::subject_id),
                                        optional_id_field("teacherId", &R::teacher_id),
                                        optional_id_field("coTeacherId", &R::co_teacher_id),
                                    });
}

}  // namespace

const json::RecordTable<domain::ElectiveSubjectAssignmentMemento>& elective_assignment_record() {
  static const auto table = assignment_table("ElectiveSubjectAssignmentMemento");
  return table;
}

const json::RecordTable<domain::ElectiveSubjectAssignment>& event_elective_assignment_record() {
  // A second static table, since a table has a single name and errors in an event must give this
  // one.
  static const auto table = assignment_table("ElectiveSubjectAssignment");
  return table;
}

const json::RecordTable<domain::ElectiveBlockMemento>& elective_block_record() {
  using R = domain::ElectiveBlockMemento;
  // In the array form a field is known by its position, so moving one changes how such records
  // read. The fields before "weeklySlotsRequired" cannot be skipped there, even the two with
  // defaults.
  static const json::RecordTable<R> table(
      "ElectiveBlockMemento",
      {
          id_field("id", &R::id),
          json::required("name", &R::name, json::read_string),
          defaulted_list_field("subjectAssignments", &R::subject_assignments,
                               elective_assignment_record()),
          id_list_field("participatingClassGroupIds", &R::participating_class_group_ids),
          json::required("weeklySlotsRequired", &R::weekly_slots_required, json::read_i32),
          defaulted_record_field("blockPattern", &R::block_pattern, block_pattern_record(),
                                 domain::BlockPattern::spread()),
      });
  return table;
}

}  // namespace tessaryn::persistence
