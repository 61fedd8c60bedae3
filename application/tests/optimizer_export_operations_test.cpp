#include <gtest/gtest.h>

#include <filesystem>

#include "application/src/demo/demo_ids.hpp"
#include "application/src/demo/ensure_demo_school.hpp"
#include "application/tests/support/service_fixture.hpp"
#include "exporters/src/schedule/export_labels.hpp"

namespace tessaryn::application {
namespace {

using testing::ServiceTest;

class OptimizerExportOperationsTest : public ServiceTest {
 protected:
  std::filesystem::path out() {
    const std::filesystem::path folder = data_directory() / "out";
    std::filesystem::create_directories(folder);
    return folder;
  }
  const exporters::ExportLabels labels = exporters::english_export_labels();
};

TEST_F(OptimizerExportOperationsTest, ARunIsPreparedFromTheStoredSchoolAtItsHead) {
  const domain::EntityId school = new_school();
  ASSERT_TRUE(service().add_teacher(school, "T1", "Ana").has_value());
  auto prepared = service().prepare_optimizer_run(school);
  ASSERT_TRUE(prepared.has_value());
  EXPECT_EQ(prepared->version, 1u);
  EXPECT_EQ(prepared->input.teachers.size(), 1u);
  EXPECT_EQ(service().prepare_alternatives_run(school)->teachers.size(), 1u);

  const domain::EntityId unknown = testing::numbered_id(999);
  EXPECT_EQ(service().prepare_optimizer_run(unknown).error(),
            ServiceError::persistence("school not found"));
  EXPECT_EQ(service().validate_roster(unknown).error(),
            ServiceError::persistence("school not found"));
  // Validation reads no roster: a school that never ran still gets its report.
  EXPECT_TRUE(service().validate_roster(school).has_value());
}

TEST_F(OptimizerExportOperationsTest, ExportNeedsARosterAndAnAbsoluteExistingFolder) {
  const domain::EntityId school = new_school();
  const std::filesystem::path folder = out();
  EXPECT_EQ(service().export_roster_pdfs(school, folder.string(), labels).error(),
            ServiceError::invalid_argument("no roster to export"));
  EXPECT_EQ(
      service().export_roster_pdfs(testing::numbered_id(999), folder.string(), labels).error(),
      ServiceError::invalid_argument("no roster to export"));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(service().export_roster_pdfs(school, "out", labels).error(),
            ServiceError::invalid_argument("the output folder must be an absolute path: out"));
  EXPECT_EQ(service().export_roster_pdfs(school, (folder / "none").string(), labels).error(),
            ServiceError::invalid_argument("the output folder does not exist: " +
                                           (folder / "none").string()));
}

TEST_F(OptimizerExportOperationsTest, ExportShowsTheSchoolAsItWasWhenTheRosterWasMade) {
  ASSERT_TRUE(ensure_demo_school(schools(), rosters(), testing::fixed_time()).has_value());
  const domain::EntityId demo = demo_school_id();
  const SchoolView before = service().get_school(demo).value();
  const TeacherView& teacher = before.teachers.front();
  ASSERT_TRUE(service().rename_teacher(demo, teacher.id, "Nombre Nuevo").has_value());

  auto summary = service().export_roster_pdfs(demo, out().string(), labels);
  ASSERT_TRUE(summary.has_value()) << summary.error().text();
  const std::filesystem::path teachers =
      std::filesystem::path(summary->output_dir) / labels.teachers_folder;
  EXPECT_TRUE(std::filesystem::exists(teachers / (teacher.full_name + ".pdf")))
      << teacher.full_name;
  EXPECT_FALSE(std::filesystem::exists(teachers / "Nombre Nuevo.pdf"));
  EXPECT_GT(summary->teacher_count, 0u);
}

}  // namespace
}  // namespace tessaryn::application
