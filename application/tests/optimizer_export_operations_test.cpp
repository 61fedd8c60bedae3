/*
 * Runs the optimizer and the PDF export through the service and checks what is stored, what is
 * refused and with which error. A run reads the school at its head version, solves it and saves
 * the roster under that version; an export later reads that roster back together with the school
 * as it was then. Small schools are built by hand where the answer must be known, and the seeded
 * demo serves where size matters, for room checks and for the preference solve. The exports write
 * into a folder below the test's data directory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "application/src/demo/demo_ids.hpp"
#include "application/src/demo/ensure_demo_school.hpp"
#include "application/tests/support/issue_text.hpp"
#include "application/tests/support/service_fixture.hpp"
#include "exporters/tests/support/export_label_texts.hpp"
#include "optimizer/src/run/roster_optimizer.hpp"

namespace tessaryn::application {
namespace {

using testing::ServiceTest;

class OptimizerExportOperationsTest : public ServiceTest {
 protected:
  // Creates the folder on the first call and returns the same one afterwards, so an export and the
  // checks on it can both ask for it.
  std::filesystem::path out() {
    const std::filesystem::path folder = data_directory() / "out";
    std::filesystem::create_directories(folder);
    return folder;
  }
  const exporters::ExportLabels labels = exporters::english_export_labels();
};

TEST(OptimizerDeadline, TheAnswersDeadlineLessItsReserve) {
  const optimizer::RunInstant answer = std::chrono::steady_clock::now();
  // Without a deadline for the answer there is nothing to subtract from, so the optimizer gets
  // none either.
  EXPECT_EQ(optimizer_deadline(std::nullopt), std::nullopt);
  EXPECT_EQ(optimizer_deadline(answer), answer - kRunAnswerReserve);
}

// A school the optimizer rosters at once: one class group with one lesson of one subject.
TEST_F(OptimizerExportOperationsTest, ARunStoresItsRosterAtTheVersionItReadOrSaysWhyNot) {
  const domain::EntityId school = new_school();
  SchoolView view = *service().add_subject(school, "Maths");
  // A new entity is appended to its list in the returned view, so the last element is the one just
  // added. The same holds for the teacher and the class group below.
  const domain::EntityId subject = view.subjects.back().id;
  view = *service().add_teacher(school, "T1", "Ana");
  const domain::EntityId teacher = view.teachers.back().id;
  view = *service().add_class_group(school, "1A", 20);
  const domain::EntityId group = view.class_groups.back().id;
  ASSERT_TRUE(service().add_room(school, "Room 1", 30, {}).has_value());
  ASSERT_TRUE(service()
                  .add_time_slot(school, domain::DayOfWeek::Monday, "08:00", "08:55", 0,
                                 domain::SlotKind::Class)
                  .has_value());
  ASSERT_TRUE(service().assign_weekly_subject_requirement(school, group, subject, 1).has_value());
  const optimizer::CpSatOptimizer optimizer;
  // The deadline and the cancel token are made anew for each call, so one run cannot use up or
  // cancel the next.
  const auto run = [&](const domain::EntityId& id) {
    return service().run_optimizer(
        optimizer,
        OptimizerRunRequest{.school = id,
                            .deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60),
                            .token = optimizer::CancelToken::create()});
  };

  // Without a teacher the optimizer cannot set up its model; nothing is stored.
  const auto unstaffed = run(school);
  ASSERT_FALSE(unstaffed.has_value());
  // A failed run holds either a service error or an optimizer message. The null pointer shows that
  // the service did its part and the optimizer refused the school.
  EXPECT_EQ(unstaffed.error().service_error(), nullptr);
  EXPECT_EQ(unstaffed.error().optimizer_message(), "class group " + group.to_string() +
                                                       " subject " + subject.to_string() +
                                                       " has no teacher assigned");
  // The read itself succeeds and yields no roster, hence the dereference before the comparison.
  EXPECT_EQ(*service().get_saved_roster(school), std::nullopt);

  ASSERT_TRUE(service().assign_teacher_to_class_group(school, group, subject, teacher).has_value());
  // Taken after the last change to the school and before the run: the roster must carry this
  // version, which is the one the optimizer read.
  const domain::SchoolVersion version = version_of(school);
  const auto rostered = run(school);
  ASSERT_TRUE(rostered.has_value()) << rostered.error().optimizer_message();
  EXPECT_EQ(rostered->roster.metadata.status, roster::RosterStatus::Optimal);
  EXPECT_EQ(rostered->roster.version, version);
  // One class group needs one subject for one slot a week, so a complete roster has exactly one
  // assignment.
  EXPECT_EQ(rostered->roster.assignments.size(), 1u);
  EXPECT_EQ(rostered->solver_failure, std::nullopt);
  EXPECT_EQ(*service().get_saved_roster(school), rostered->roster);
  const auto results = *service().list_roster_results(school);
  // The list has one entry, not two: the run that failed for want of a teacher left no trace.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].summary.version, version);

  const auto unknown = run(testing::numbered_id(999));
  ASSERT_FALSE(unknown.has_value());
  // For an unknown school the failure comes before the optimizer, so this time the service error
  // is set.
  ASSERT_NE(unknown.error().service_error(), nullptr);
  EXPECT_EQ(*unknown.error().service_error(), ServiceError::persistence("school not found"));
}

TEST_F(OptimizerExportOperationsTest, ARunIsPreparedFromTheStoredSchoolAtItsHead) {
  const domain::EntityId school = new_school();
  ASSERT_TRUE(service().add_teacher(school, "T1", "Ana").has_value());
  auto prepared = service().prepare_optimizer_run(school);
  ASSERT_TRUE(prepared.has_value());
  // The single change since creation makes this version 1. The optimizer input carries the version
  // along, so that the result can be stored against it.
  EXPECT_EQ(prepared->version, 1u);
  EXPECT_EQ(prepared->input.teachers.size(), 1u);
  // The input for alternatives is returned directly, without a version beside it.
  EXPECT_EQ(service().prepare_alternatives_run(school)->teachers.size(), 1u);

  const domain::EntityId unknown = testing::numbered_id(999);
  EXPECT_EQ(service().prepare_optimizer_run(unknown).error(),
            ServiceError::persistence("school not found"));
  EXPECT_EQ(service().validate_roster(unknown).error(),
            ServiceError::persistence("school not found"));
  // Validation reads no roster: a school that never ran still gets its report.
  EXPECT_TRUE(service().validate_roster(school).has_value());
}

TEST_F(OptimizerExportOperationsTest, TheSeededDemoValidatesWithItsGroupOf29InRoomsOf24) {
  ASSERT_TRUE(ensure_demo_school(schools(), rosters(), testing::fixed_time()).has_value());
  auto report = service().validate_roster(demo_school_id());
  ASSERT_TRUE(report.has_value());
  std::vector<std::string> room_issues;
  for (const auto& issue : report->errors) {
    // Other errors may be in the report as well, so the issues are picked by their code before
    // they are counted.
    if (issue.code == "VALIDATION_DEDICATED_ROOM_TOO_SMALL")
      room_issues.push_back(testing::issue_text(issue));
  }
  EXPECT_EQ(room_issues.size(), 3u);
  for (const std::string& text : room_issues) {
    // The text must name both numbers, since 29 students against 24 places is what makes the room
    // too small.
    EXPECT_TRUE(text.find("capacity=24 students=29") != std::string::npos) << text;
  }
}

// The main solve proves the demo's penalty 0, and the preference solve starts from the main
// roster with its preferences priced, at once, and improves on it. The run has no budget: it is
// stopped at the first gain (how much a short budget gains is measured in bench/).
TEST_F(OptimizerExportOperationsTest, TheDemoPreferencesImproveOnTheMainRoster) {
  ASSERT_TRUE(ensure_demo_school(schools(), rosters(), testing::fixed_time()).has_value());
  const domain::EntityId demo = demo_school_id();
  const ServiceResult<SchoolView> view = service().get_school(demo);
  ASSERT_TRUE(view.has_value());
  for (const ClassGroupView& group : view->class_groups) {
    // The demo has a group of 29 but rooms for 24, as the test above shows. The group is cut to 24
    // to remove that conflict before the solve. The loop runs over a view taken earlier, so
    // changing the school does not disturb it.
    if (group.number_of_students > 24) {
      ASSERT_TRUE(service().set_class_group_size(demo, group.id, 24).has_value());
    }
  }
  // Prepared after the sizes have changed, since the input is a copy of the school at this moment.
  auto prepared = service().prepare_optimizer_run(demo);
  ASSERT_TRUE(prepared.has_value());
  // Shared by the progress callback, the watchdog and the run: whichever of the first two cancels
  // it ends the solve.
  const std::shared_ptr<optimizer::CancelToken> token = optimizer::CancelToken::create();
  std::mutex mutex;  // guards objectives
  std::vector<double> objectives;
  const auto on_progress = [&](const optimizer::SolutionProgressEvent& event) {
    std::lock_guard lock(mutex);
    objectives.push_back(event.objective_value);
    // The first reported objective is the baseline. It is compared with itself and so does not
    // cancel; the first lower one after it does.
    if (event.objective_value < objectives.front()) token->cancel();
  };
  // However slow the machine, the run ends.
  std::jthread watchdog([token](std::stop_token stop) {
    // Waits in steps of one second, at most 300, so that a stop request is noticed within about a
    // second instead of holding up the end of the test for the whole time.
    for (int second = 0; second < 300 && !stop.stop_requested(); ++second) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // Also reached after a stop request. By then the run has returned, and the cancel has nothing
    // left to end.
    token->cancel();
  });

  auto roster = optimizer::CpSatOptimizer().run(prepared->input, std::nullopt, token, nullptr,
                                                on_progress, nullptr);
  // Lets the watchdog finish early. If an assertion below leaves the test, the thread's destructor
  // still joins it.
  watchdog.request_stop();

  ASSERT_TRUE(roster.has_value()) << roster.error().message();
  const roster::RosterSolutionMetadata& metadata = roster->metadata;
  // The main roster is reported at its own cost, preferences included, and the preference solve
  // improves on it.
  ASSERT_GE(objectives.size(), 2u);
  // Above zero because the preferences are priced in from the start; the main penalty alone would
  // be 0.
  EXPECT_GT(objectives.front(), 0.0);
  EXPECT_LT(metadata.objective_value, objectives.front());
  // The roster that is returned is the last one that was reported, so a caller following the
  // progress ends up with the same number.
  EXPECT_EQ(metadata.objective_value, objectives.back());
  // Stopped before a proof: not called optimal.
  EXPECT_EQ(metadata.status, roster::RosterStatus::Feasible);
  // The bound stays strictly below the objective: the gap is still open, which is why the status
  // is feasible and not optimal.
  EXPECT_LT(metadata.best_objective_bound, metadata.objective_value);
}

TEST_F(OptimizerExportOperationsTest, ExportNeedsARosterAndAnAbsoluteExistingFolder) {
  const domain::EntityId school = new_school();
  const std::filesystem::path folder = out();
  EXPECT_EQ(service().export_roster_pdfs(school, folder.string(), labels).error(),
            ServiceError::invalid_argument("no roster to export"));
  // An unknown school gets the same answer as one without a roster.
  EXPECT_EQ(
      service().export_roster_pdfs(testing::numbered_id(999), folder.string(), labels).error(),
      ServiceError::invalid_argument("no roster to export"));
  // The two refusals above happened before anything was written into the folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // This school has no roster either, yet the folder is what the error names: the path is checked
  // before the roster is looked for.
  EXPECT_EQ(service().export_roster_pdfs(school, "out", labels).error(),
            ServiceError::invalid_argument("the output folder must be an absolute path: out"));
  EXPECT_EQ(service().export_roster_pdfs(school, (folder / "none").string(), labels).error(),
            ServiceError::invalid_argument("the output folder does not exist: " +
                                           (folder / "none").string()));
}

TEST_F(OptimizerExportOperationsTest, ExportShowsTheSchoolAsItWasWhenTheRosterWasMade) {
  ASSERT_TRUE(ensure_demo_school(schools(), rosters(), testing::fixed_time()).has_value());
  const domain::EntityId demo = demo_school_id();
  // Kept from before the rename. It supplies the old teacher name, and the pointers lesson and
  // group below point into it, so it must stay alive and unchanged.
  const SchoolView before = service().get_school(demo).value();
  // The demo's last run, with one lesson of the first teacher placed, as the latest roster.
  roster::RosterSolution roster = service().get_roster_at_version(demo, 12).value().value();
  const domain::WeeklySubjectRequirement* lesson = nullptr;
  const ClassGroupView* group = nullptr;
  for (const ClassGroupView& candidate : before.class_groups) {
    for (const auto& requirement : candidate.weekly_subject_requirements) {
      // Takes the first requirement that has a teacher. Once lesson is set, the remaining ones are
      // passed over.
      if (lesson == nullptr && requirement.teacher_id) {
        lesson = &requirement;
        group = &candidate;
      }
    }
  }
  ASSERT_NE(lesson, nullptr);
  roster.assignments.push_back(roster::RosteredAssignment{
      .class_group_id = group->id,
      .subject_id = lesson->subject_id,
      .teacher_id = *lesson->teacher_id,
      .co_teacher_id = std::nullopt,
      .room_id = before.rooms.front().id,
      .slot = roster::RosteringSlot{.day_of_week = domain::DayOfWeek::Monday,
                                    .start = *domain::TimeOfDay::from_hms(8, 0, 0),
                                    .end = *domain::TimeOfDay::from_hms(9, 0, 0),
                                    .on_call_teachers_required = 0,
                                    .kind = domain::SlotKind::Class,
                                    .turn_id = std::nullopt}});
  // Seeding leaves no latest roster, and the export needs one. It is saved directly through the
  // store, so no optimizer run is needed.
  ASSERT_TRUE(rosters().save_latest(demo, roster).has_value());
  std::string teacher_name;
  for (const TeacherView& teacher : before.teachers) {
    if (teacher.id == *lesson->teacher_id) teacher_name = teacher.full_name;
  }
  // The rename moves the school past the version of the roster, so the present name and the name
  // at that version now differ.
  ASSERT_TRUE(service().rename_teacher(demo, *lesson->teacher_id, "Nombre Nuevo").has_value());

  auto summary = service().export_roster_pdfs(demo, out().string(), labels);
  ASSERT_TRUE(summary.has_value()) << summary.error().text();
  const std::filesystem::path teachers =
      std::filesystem::path(summary->output_dir) / labels.teachers_folder;
  // A teacher's file is named after the teacher. The old name shows that the export used the
  // school at the roster's version; the new name must not appear.
  EXPECT_TRUE(std::filesystem::exists(teachers / (teacher_name + ".pdf"))) << teacher_name;
  EXPECT_FALSE(std::filesystem::exists(teachers / "Nombre Nuevo.pdf"));
  // The added lesson has one teacher and no co-teacher, so one teacher is counted.
  EXPECT_EQ(summary->teacher_count, 1u);
}

}  // namespace
}  // namespace tessaryn::application
