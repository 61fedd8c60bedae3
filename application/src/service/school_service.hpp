#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "application/src/history/history_entry.hpp"
#include "application/src/history/school_event_entry.hpp"
#include "application/src/service/alternatives_request.hpp"
#include "application/src/service/optimizer_run_request.hpp"
#include "application/src/service/service_environment.hpp"
#include "application/src/service/service_error.hpp"
#include "application/src/validation/validation_report.hpp"
#include "application/src/view/school_view.hpp"
#include "domain/src/events/school_event.hpp"
#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/elective_block.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/school/roster_pin.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "exporters/src/files/export_summary.hpp"
#include "exporters/src/schedule/export_labels.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/run/roster_optimizer.hpp"
#include "persistence/src/stores/roster_store.hpp"
#include "persistence/src/stores/school_event_store.hpp"
#include "roster/src/edits/roster_edit_command.hpp"
#include "roster/src/repairs/roster_repair.hpp"
#include "roster/src/results/roster_result_summary.hpp"
#include "roster/src/results/roster_solution.hpp"
#include "roster/src/warnings/validation_issue.hpp"

namespace tessaryn::application {

struct SchoolSummary {
  domain::EntityId id = {};
  std::string name = {};
  friend bool operator==(const SchoolSummary&, const SchoolSummary&) = default;
};

// One summary per stored school record, in the order given.
std::vector<SchoolSummary> school_summaries(const std::vector<domain::SchoolMemento>& mementos);

// One saved roster version as the results list shows it: its run-log line and its edits.
struct RosterResultEntry {
  roster::RosterResultSummary summary = {};
  std::uint64_t edit_count = 0;
  std::optional<domain::Timestamp> last_edited_at = {};
  friend bool operator==(const RosterResultEntry&, const RosterResultEntry&) = default;
};

// A hand edit as applied: the edited roster and the rules it breaks.
struct RosterEditOutcome {
  roster::RosterSolution roster = {};
  std::vector<roster::ValidationIssue> warnings = {};
};

// A school read for an optimizer run, and the version it was read at: the run's result is
// stored against that version.
struct PreparedOptimizerRun {
  optimizer::OptimizerInput input = {};
  domain::SchoolVersion version = 0;
};

// The one object through which every command reaches the stored schools and rosters. It keeps
// nothing between calls: each operation loads what it needs and drops it on return.
//
// A school-changing operation checks what it can without stored data, loads the school,
// builds one event from its own arguments (and the ids it drew), applies it through the
// domain, records it at the loaded version + 1 and answers the changed school's view. It never
// retries: a change stored in between makes the store refuse it with a version conflict.
class SchoolService {
 public:
  // The stores must outlive the service.
  SchoolService(persistence::SchoolEventStore& schools, persistence::RosterStore& rosters,
                ServiceEnvironment environment = {});

  // Schools.
  ServiceResult<std::vector<SchoolSummary>> list_schools() const;
  ServiceResult<SchoolView> get_school(const domain::EntityId& school) const;
  ServiceResult<SchoolSummary> create_school(const std::string& name) const;
  ServiceResult<SchoolSummary> copy_school(const domain::EntityId& source,
                                           const std::string& new_name) const;
  ServiceResult<SchoolView> rename_school(const domain::EntityId& school,
                                          const std::string& new_name) const;
  ServiceResult<void> delete_school(const domain::EntityId& school) const;
  ServiceResult<SchoolView> preview_school_version(const domain::EntityId& school,
                                                   domain::SchoolVersion version) const;
  ServiceResult<std::vector<SchoolEventEntry>> list_school_events(
      const domain::EntityId& school, std::optional<domain::SchoolVersion> before_version,
      std::optional<std::uint64_t> limit) const;
  // The page of events described, each against the school just before it, newest first; an
  // entry at a version with a stored optimizer run carries its run-log line.
  ServiceResult<std::vector<HistoryEntry>> describe_school_history(
      const domain::EntityId& school, std::optional<domain::SchoolVersion> before_version,
      std::optional<std::uint64_t> limit) const;
  // Records the state of an earlier version as a new version; the history stays whole.
  // Refused for a version above the current one.
  ServiceResult<SchoolView> revert_school_to(const domain::EntityId& school,
                                             domain::SchoolVersion target_version) const;

  // Saved rosters.
  ServiceResult<std::optional<roster::RosterSolution>> get_saved_roster(
      const domain::EntityId& school) const;
  ServiceResult<std::optional<roster::RosterSolution>> get_roster_at_version(
      const domain::EntityId& school, domain::SchoolVersion version) const;
  ServiceResult<std::optional<roster::RosterSolution>> open_roster_version(
      const domain::EntityId& school, domain::SchoolVersion version) const;
  ServiceResult<std::vector<RosterResultEntry>> list_roster_results(
      const domain::EntityId& school) const;
  ServiceResult<void> delete_roster_version(const domain::EntityId& school,
                                            domain::SchoolVersion version) const;
  ServiceResult<void> clear_saved_roster(const domain::EntityId& school) const;
  ServiceResult<std::vector<roster::ValidationIssue>> preview_roster_edit(
      const domain::EntityId& school, domain::SchoolVersion version,
      const roster::RosterEditCommand& edit) const;
  ServiceResult<RosterEditOutcome> apply_roster_edit(const domain::EntityId& school,
                                                     domain::SchoolVersion version,
                                                     const roster::RosterEditCommand& edit) const;
  // Stores a run's result at the version the run started from (its own version when below
  // the current one, else the current one): as that saved version, as a run-log line, and as
  // the latest roster, in that order, so that a write cut off never leaves a latest roster or
  // a run-log line naming a version that is not saved.
  ServiceResult<roster::RosterSolution> save_optimizer_result(const domain::EntityId& school,
                                                              roster::RosterSolution result) const;

  // Departments, subjects, teachers.
  ServiceResult<SchoolView> add_department(const domain::EntityId& school,
                                           const std::string& name) const;
  ServiceResult<SchoolView> rename_department(const domain::EntityId& school,
                                              const domain::EntityId& department,
                                              const std::string& new_name) const;
  ServiceResult<SchoolView> remove_department(const domain::EntityId& school,
                                              const domain::EntityId& department) const;
  ServiceResult<SchoolView> add_subject(const domain::EntityId& school,
                                        const std::string& name) const;
  ServiceResult<SchoolView> create_subject(const domain::EntityId& school, const std::string& name,
                                           const std::optional<std::string>& code,
                                           const std::optional<std::string>& color,
                                           const std::optional<domain::EntityId>& department) const;
  ServiceResult<SchoolView> rename_subject(const domain::EntityId& school,
                                           const domain::EntityId& subject,
                                           const std::string& new_name) const;
  ServiceResult<SchoolView> set_subject_code(const domain::EntityId& school,
                                             const domain::EntityId& subject,
                                             const std::string& code) const;
  ServiceResult<SchoolView> set_subject_color(const domain::EntityId& school,
                                              const domain::EntityId& subject,
                                              const std::string& color) const;
  ServiceResult<SchoolView> set_subject_department(
      const domain::EntityId& school, const domain::EntityId& subject,
      const std::optional<domain::EntityId>& department) const;
  ServiceResult<SchoolView> remove_subject(const domain::EntityId& school,
                                           const domain::EntityId& subject) const;
  ServiceResult<SchoolView> add_teacher(const domain::EntityId& school, const std::string& id_card,
                                        const std::string& full_name) const;
  ServiceResult<SchoolView> rename_teacher(const domain::EntityId& school,
                                           const domain::EntityId& teacher,
                                           const std::string& new_name) const;
  ServiceResult<SchoolView> set_teacher_id_card(const domain::EntityId& school,
                                                const domain::EntityId& teacher,
                                                const std::string& id_card) const;
  ServiceResult<SchoolView> set_teacher_department(
      const domain::EntityId& school, const domain::EntityId& teacher,
      const std::optional<domain::EntityId>& department) const;
  ServiceResult<SchoolView> set_teacher_turn_on_call(const domain::EntityId& school,
                                                     const domain::EntityId& teacher,
                                                     const domain::EntityId& turn,
                                                     std::int32_t count) const;
  ServiceResult<SchoolView> set_teacher_slot_avoidance(
      const domain::EntityId& school, const domain::EntityId& teacher,
      const domain::EntityId& time_slot, domain::TeacherSlotAvoidanceLevel level) const;
  // Without a level the listed avoidances are removed.
  ServiceResult<SchoolView> set_teacher_slot_avoidances(
      const domain::EntityId& school, const domain::EntityId& teacher,
      const std::vector<domain::EntityId>& time_slots,
      const std::optional<domain::TeacherSlotAvoidanceLevel>& level) const;
  ServiceResult<SchoolView> clear_teacher_slot_avoidance(const domain::EntityId& school,
                                                         const domain::EntityId& teacher,
                                                         const domain::EntityId& time_slot) const;
  ServiceResult<SchoolView> assign_teacher_to_class_group(const domain::EntityId& school,
                                                          const domain::EntityId& class_group,
                                                          const domain::EntityId& subject,
                                                          const domain::EntityId& teacher) const;
  ServiceResult<SchoolView> remove_teacher(const domain::EntityId& school,
                                           const domain::EntityId& teacher) const;

  // Rooms and turns.
  // The name is trimmed and must not be blank.
  ServiceResult<SchoolView> add_room(const domain::EntityId& school, const std::string& name,
                                     std::int32_t capacity,
                                     const std::vector<domain::EntityId>& subjects) const;
  ServiceResult<SchoolView> rename_room(const domain::EntityId& school,
                                        const domain::EntityId& room,
                                        const std::string& new_name) const;
  ServiceResult<SchoolView> set_room_capacity(const domain::EntityId& school,
                                              const domain::EntityId& room,
                                              std::int32_t capacity) const;
  ServiceResult<SchoolView> set_room_subjects(const domain::EntityId& school,
                                              const domain::EntityId& room,
                                              const std::vector<domain::EntityId>& subjects) const;
  ServiceResult<SchoolView> remove_room(const domain::EntityId& school,
                                        const domain::EntityId& room) const;
  // The name is trimmed and must not be blank.
  ServiceResult<SchoolView> add_turn(const domain::EntityId& school, const std::string& name) const;
  ServiceResult<SchoolView> rename_turn(const domain::EntityId& school,
                                        const domain::EntityId& turn,
                                        const std::string& new_name) const;
  ServiceResult<SchoolView> reorder_turns(const domain::EntityId& school,
                                          const std::vector<domain::EntityId>& ordered_ids) const;
  ServiceResult<SchoolView> remove_turn(const domain::EntityId& school,
                                        const domain::EntityId& turn) const;

  // Class groups, their requirements, teachers and blocked slots.
  ServiceResult<SchoolView> add_class_group(const domain::EntityId& school, const std::string& name,
                                            std::int32_t number_of_students) const;
  ServiceResult<SchoolView> rename_class_group(const domain::EntityId& school,
                                               const domain::EntityId& class_group,
                                               const std::string& new_name) const;
  ServiceResult<SchoolView> set_class_group_size(const domain::EntityId& school,
                                                 const domain::EntityId& class_group,
                                                 std::int32_t number_of_students) const;
  ServiceResult<SchoolView> set_class_group_preferred_room(
      const domain::EntityId& school, const domain::EntityId& class_group,
      const std::optional<domain::EntityId>& room) const;
  ServiceResult<SchoolView> remove_class_group(const domain::EntityId& school,
                                               const domain::EntityId& class_group) const;
  ServiceResult<SchoolView> block_class_group_slot(const domain::EntityId& school,
                                                   const domain::EntityId& class_group,
                                                   const domain::EntityId& time_slot) const;
  ServiceResult<SchoolView> unblock_class_group_slot(const domain::EntityId& school,
                                                     const domain::EntityId& class_group,
                                                     const domain::EntityId& time_slot) const;
  ServiceResult<SchoolView> set_class_group_slot_blocks(
      const domain::EntityId& school, const domain::EntityId& class_group,
      const std::vector<domain::EntityId>& time_slots, bool blocked) const;
  ServiceResult<SchoolView> clear_class_assignments(const domain::EntityId& school) const;
  ServiceResult<SchoolView> copy_class_group_assignments(
      const domain::EntityId& school, const domain::EntityId& from_class_group,
      const std::vector<domain::EntityId>& to_class_groups) const;
  ServiceResult<SchoolView> assign_weekly_subject_requirement(const domain::EntityId& school,
                                                              const domain::EntityId& class_group,
                                                              const domain::EntityId& subject,
                                                              std::int32_t weekly_slots) const;
  ServiceResult<SchoolView> remove_weekly_subject_requirement(
      const domain::EntityId& school, const domain::EntityId& class_group,
      const domain::EntityId& subject) const;
  ServiceResult<SchoolView> set_subject_requirement_block_pattern(
      const domain::EntityId& school, const domain::EntityId& class_group,
      const domain::EntityId& subject, const domain::BlockPattern& pattern) const;
  ServiceResult<SchoolView> remove_teacher_from_class_group(const domain::EntityId& school,
                                                            const domain::EntityId& class_group,
                                                            const domain::EntityId& teacher) const;
  ServiceResult<SchoolView> remove_teacher_from_class_group_subject(
      const domain::EntityId& school, const domain::EntityId& class_group,
      const domain::EntityId& subject) const;
  ServiceResult<SchoolView> assign_co_teacher_to_class_group(
      const domain::EntityId& school, const domain::EntityId& class_group,
      const domain::EntityId& subject, const domain::EntityId& co_teacher) const;
  ServiceResult<SchoolView> remove_co_teacher_from_class_group(
      const domain::EntityId& school, const domain::EntityId& class_group,
      const domain::EntityId& subject) const;

  // The bell schedule. Times are typed "HH:MM"; the start is read first, both before loading.
  ServiceResult<SchoolView> add_time_slot(const domain::EntityId& school, domain::DayOfWeek day,
                                          const std::string& start_time,
                                          const std::string& end_time,
                                          std::int32_t on_call_teachers_required,
                                          domain::SlotKind kind) const;
  // A day on which the slot would overlap another is skipped.
  ServiceResult<SchoolView> add_time_slot_to_days(const domain::EntityId& school,
                                                  const std::vector<domain::DayOfWeek>& days,
                                                  const std::string& start_time,
                                                  const std::string& end_time,
                                                  std::int32_t on_call_teachers_required,
                                                  domain::SlotKind kind) const;
  ServiceResult<SchoolView> copy_day_time_slots(
      const domain::EntityId& school, domain::DayOfWeek from_day,
      const std::vector<domain::DayOfWeek>& to_days) const;
  ServiceResult<SchoolView> remove_time_slot(const domain::EntityId& school,
                                             const domain::EntityId& time_slot) const;
  ServiceResult<SchoolView> set_time_slot_turn(const domain::EntityId& school,
                                               const domain::EntityId& time_slot,
                                               const std::optional<domain::EntityId>& turn) const;
  ServiceResult<SchoolView> set_time_slots_turn(const domain::EntityId& school,
                                                const std::vector<domain::EntityId>& time_slots,
                                                const std::optional<domain::EntityId>& turn) const;
  ServiceResult<SchoolView> set_time_slot_on_call_teachers_required(
      const domain::EntityId& school, const domain::EntityId& time_slot,
      std::int32_t on_call_teachers_required) const;

  // Elective blocks.
  ServiceResult<SchoolView> add_elective_block(
      const domain::EntityId& school, const std::string& name,
      const std::vector<domain::ElectiveSubjectAssignment>& subject_assignments,
      const std::vector<domain::EntityId>& participating_class_groups,
      std::int32_t weekly_slots_required) const;
  ServiceResult<SchoolView> rename_elective_block(const domain::EntityId& school,
                                                  const domain::EntityId& block,
                                                  const std::string& new_name) const;
  ServiceResult<SchoolView> set_elective_block_subjects(
      const domain::EntityId& school, const domain::EntityId& block,
      const std::vector<domain::ElectiveSubjectAssignment>& subject_assignments) const;
  ServiceResult<SchoolView> set_elective_block_participants(
      const domain::EntityId& school, const domain::EntityId& block,
      const std::vector<domain::EntityId>& participating_class_groups) const;
  ServiceResult<SchoolView> set_elective_block_weekly_slots(const domain::EntityId& school,
                                                            const domain::EntityId& block,
                                                            std::int32_t weekly_slots) const;
  ServiceResult<SchoolView> set_elective_block_block_pattern(
      const domain::EntityId& school, const domain::EntityId& block,
      const domain::BlockPattern& pattern) const;
  // Without a teacher the subject's teacher is cleared.
  ServiceResult<SchoolView> set_elective_block_subject_teacher(
      const domain::EntityId& school, const domain::EntityId& block,
      const domain::EntityId& subject, const std::optional<domain::EntityId>& teacher) const;
  ServiceResult<SchoolView> assign_co_teacher_to_elective_subject(
      const domain::EntityId& school, const domain::EntityId& block,
      const domain::EntityId& subject, const domain::EntityId& co_teacher) const;
  ServiceResult<SchoolView> remove_co_teacher_from_elective_subject(
      const domain::EntityId& school, const domain::EntityId& block,
      const domain::EntityId& subject) const;
  ServiceResult<SchoolView> remove_elective_block(const domain::EntityId& school,
                                                  const domain::EntityId& block) const;

  // Simultaneous and follows groups.
  ServiceResult<SchoolView> add_simultaneous_group(
      const domain::EntityId& school, const std::string& name,
      const std::vector<domain::SimultaneousMember>& members) const;
  ServiceResult<SchoolView> rename_simultaneous_group(const domain::EntityId& school,
                                                      const domain::EntityId& group,
                                                      const std::string& new_name) const;
  ServiceResult<SchoolView> set_simultaneous_group_members(
      const domain::EntityId& school, const domain::EntityId& group,
      const std::vector<domain::SimultaneousMember>& members) const;
  ServiceResult<SchoolView> set_simultaneous_group_pattern(
      const domain::EntityId& school, const domain::EntityId& group,
      const domain::BlockPattern& pattern) const;
  ServiceResult<SchoolView> remove_simultaneous_group(const domain::EntityId& school,
                                                      const domain::EntityId& group) const;
  ServiceResult<SchoolView> add_follows_group(const domain::EntityId& school,
                                              const std::string& name,
                                              const domain::FollowsMember& before,
                                              const domain::FollowsMember& after,
                                              bool allow_break) const;
  ServiceResult<SchoolView> rename_follows_group(const domain::EntityId& school,
                                                 const domain::EntityId& group,
                                                 const std::string& new_name) const;
  ServiceResult<SchoolView> set_follows_group_members(const domain::EntityId& school,
                                                      const domain::EntityId& group,
                                                      const domain::FollowsMember& before,
                                                      const domain::FollowsMember& after) const;
  ServiceResult<SchoolView> set_follows_group_allow_break(const domain::EntityId& school,
                                                          const domain::EntityId& group,
                                                          bool allow_break) const;
  ServiceResult<SchoolView> remove_follows_group(const domain::EntityId& school,
                                                 const domain::EntityId& group) const;

  // Complementary activities.
  ServiceResult<SchoolView> add_complementary_activity(const domain::EntityId& school,
                                                       const std::string& name) const;
  struct NewComplementaryActivity {
    std::string name = {};
    std::optional<std::string> code = {};
    std::optional<std::string> color = {};
    std::int32_t weekly_hours = 1;
    bool all_teachers = true;
    std::vector<domain::EntityId> teacher_ids = {};
    bool together = false;
    bool counts_as_teaching_load = false;
  };
  ServiceResult<SchoolView> create_complementary_activity(
      const domain::EntityId& school, const NewComplementaryActivity& activity) const;
  ServiceResult<SchoolView> rename_complementary_activity(const domain::EntityId& school,
                                                          const domain::EntityId& activity,
                                                          const std::string& name) const;
  ServiceResult<SchoolView> set_complementary_activity_code(const domain::EntityId& school,
                                                            const domain::EntityId& activity,
                                                            const std::string& code) const;
  ServiceResult<SchoolView> set_complementary_activity_color(const domain::EntityId& school,
                                                             const domain::EntityId& activity,
                                                             const std::string& color) const;
  ServiceResult<SchoolView> set_complementary_activity_weekly_hours(
      const domain::EntityId& school, const domain::EntityId& activity,
      std::int32_t weekly_hours) const;
  // All teachers when `all_teachers`, else the listed ones.
  ServiceResult<SchoolView> set_complementary_activity_participants(
      const domain::EntityId& school, const domain::EntityId& activity, bool all_teachers,
      const std::vector<domain::EntityId>& teacher_ids) const;
  ServiceResult<SchoolView> set_complementary_activity_scheduling(const domain::EntityId& school,
                                                                  const domain::EntityId& activity,
                                                                  bool together) const;
  ServiceResult<SchoolView> set_complementary_activity_counts_as_teaching_load(
      const domain::EntityId& school, const domain::EntityId& activity,
      bool counts_as_teaching_load) const;
  ServiceResult<SchoolView> remove_complementary_activity(const domain::EntityId& school,
                                                          const domain::EntityId& activity) const;

  // Roster pins and objectives.
  ServiceResult<SchoolView> pin_roster_slot(const domain::EntityId& school,
                                            const domain::RosterPin& pin) const;
  ServiceResult<SchoolView> pin_roster_slots(const domain::EntityId& school,
                                             const std::vector<domain::RosterPin>& pins) const;
  ServiceResult<SchoolView> unpin_roster_slot(const domain::EntityId& school,
                                              const domain::RosterPin& pin) const;
  ServiceResult<SchoolView> unpin_roster_slots(const domain::EntityId& school,
                                               const std::vector<domain::RosterPin>& pins) const;
  ServiceResult<SchoolView> clear_roster_pins(const domain::EntityId& school) const;
  ServiceResult<SchoolView> set_rostering_objectives(
      const domain::EntityId& school, const domain::RosteringObjectives& objectives) const;

  // Optimizer runs, validation and export; none of them changes the school.
  // A whole run: loads the school and its latest roster (one that cannot be read only loses
  // the run its hints), runs the optimizer in what the request's deadline leaves once both are
  // read, less the time kept back for storing and answering, and stores a usable result (any
  // status but Infeasible and Unknown) at the version the run started from. The answer is the
  // stored copy, or the result as the optimizer gave it.
  std::expected<OptimizerRunResult, OptimizerRunFailure> run_optimizer(
      const optimizer::RosterOptimizer& optimizer, const OptimizerRunRequest& request) const;
  ServiceResult<PreparedOptimizerRun> prepare_optimizer_run(const domain::EntityId& school) const;
  // An exploration of alternatives: loads the school and runs the rounds of the optimizer's
  // exploration plan on it; stores nothing.
  std::expected<AlternativeRepairLists, OptimizerRunFailure> explore_alternatives(
      const AlternativesRequest& request) const;
  ServiceResult<optimizer::OptimizerInput> prepare_alternatives_run(
      const domain::EntityId& school) const;
  // The validation rules over the school as the optimizer would receive it; reads no roster.
  ServiceResult<ValidationReport> validate_roster(const domain::EntityId& school) const;
  // Writes the latest roster's PDF timetables, with the school as it was at the roster's
  // version, into a new folder below `output_folder`, which must be an existing folder given
  // by its absolute path.
  ServiceResult<exporters::ExportSummary> export_roster_pdfs(
      const domain::EntityId& school, const std::string& output_folder,
      const exporters::ExportLabels& labels) const;

  // One-click repairs: the repair's change made through the ordinary operations, each with its
  // own event; adding rooms records one event per room.
  static constexpr std::uint32_t kMaxRoomsPerRepair = 100;
  ServiceResult<SchoolView> apply_roster_repair(const domain::EntityId& school,
                                                const roster::RosterRepair& repair) const;

 private:
  // The event of an operation that needs the loaded school to build it (the ids it draws).
  using EventFor = std::function<domain::SchoolEvent(const domain::School&)>;

  // Load, apply the event through the domain (a refusal ends the operation and stores
  // nothing), record it at the loaded version + 1 with a snapshot, answer the view.
  ServiceResult<SchoolView> change_school(const domain::EntityId& school,
                                          domain::SchoolEvent event) const;
  ServiceResult<SchoolView> change_school(const domain::EntityId& school,
                                          const EventFor& event_for) const;
  // The school's events up to the head, newest first.
  ServiceResult<std::vector<persistence::EventEnvelope>> event_page(
      const domain::EntityId& school, std::optional<domain::SchoolVersion> before_version,
      std::optional<std::uint64_t> limit) const;

  // A saved version rebuilt from its first form and edit log, with the number of edits it
  // applied; none when nothing is stored for it.
  struct RebuiltRoster {
    roster::RosterSolution roster = {};
    std::uint64_t edit_count = 0;
  };
  ServiceResult<std::optional<RebuiltRoster>> rebuild_roster_version(
      const domain::EntityId& school, domain::SchoolVersion version) const;
  // The current school, the saved version's roster and the event the edit resolves to.
  struct ResolvedEdit;
  ServiceResult<ResolvedEdit> resolve_edit(const domain::EntityId& school,
                                           domain::SchoolVersion version,
                                           const roster::RosterEditCommand& edit) const;

  // Adds `count` rooms named after `base_name` (free names as each is added).
  ServiceResult<SchoolView> add_rooms_like(const domain::EntityId& school,
                                           const domain::School& current,
                                           const std::string& base_name, std::int32_t capacity,
                                           const std::vector<domain::EntityId>& subjects,
                                           std::uint32_t count) const;

  // Set at construction and only read after: commands on several threads call the service at
  // once, and the stores guard their own writes.
  persistence::SchoolEventStore& schools_;
  persistence::RosterStore& rosters_;
  ServiceEnvironment environment_;
};

}  // namespace tessaryn::application
