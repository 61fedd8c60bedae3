/*
 * Turns a setup error into one sentence for the user by visiting the variant that the error type
 * derives from. Ids are printed as they are stored, and no names are looked up.
 */
#include "optimizer/src/input/optimizer_setup_error.hpp"

namespace tessaryn::optimizer {
namespace {

// One overload per alternative and no catch-all, so an alternative added to the variant without a
// text here fails to compile.
struct MessageOf {
  std::string operator()(const RequirementWithoutTeacher& error) const {
    return "class group " + error.class_group_id.to_string() + " subject " +
           error.subject_id.to_string() + " has no teacher assigned";
  }
  std::string operator()(const ElectiveSubjectWithoutTeacher& error) const {
    return "elective block " + error.elective_block_id.to_string() + " subject " +
           error.subject_id.to_string() + " has no teacher assigned";
  }
  std::string operator()(const NoRoomForRequirement& error) const {
    return "no valid room found for class group " + error.class_group_id.to_string() + " subject " +
           error.subject_id.to_string();
  }
  std::string operator()(const TeacherNotFound& error) const {
    return "pre-assigned teacher " + error.teacher_id.to_string() + " not found in teacher list";
  }
  std::string operator()(const NoRoomForElectiveSubject& error) const {
    return "no valid room found for elective block " + error.elective_block_id.to_string() +
           " subject " + error.subject_id.to_string();
  }
  std::string operator()(const StalePin& error) const {
    return "the pin on " + error.owner_id.to_string() +
           " references a session that no longer exists at its pinned slot";
  }
};

}  // namespace

// The error can be visited directly because it derives publicly from std::variant; the visitor
// holds no state, so a temporary one is enough.
std::string OptimizerSetupError::message() const { return std::visit(MessageOf{}, *this); }

}  // namespace tessaryn::optimizer
