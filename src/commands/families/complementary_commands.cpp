/*
 * Maps the complementary activity commands to calls on the school service. Each entry pairs a
 * command name with a handler that gives answer_service_call the service call, the function that
 * builds the reply payload, and one reader per argument. The readers stand in the order of the
 * call's parameters, because values are passed by position and not by key. Every command here
 * begins with schoolId and answers with payloads::school_view, so a caller gets the same kind of
 * answer whatever it changed.
 */
#include "src/commands/families/command_families.hpp"
#include "src/commands/service_call.hpp"

namespace tessaryn::app {

const CommandFamily& complementary_commands() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls reuse the same entries.
  static const CommandFamily family = {
      {"add_complementary_activity",
       [](const AppState& state, Invocation& call) {
         // The short form of creation: it takes a name alone, where create_complementary_activity
         // also takes the hours, teachers and flags.
         answer_service_call(state, call, &application::SchoolService::add_complementary_activity,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"name", arguments::text});
       }},
      {"create_complementary_activity",
       [](const AppState& state, Invocation& call) {
         // A lambda is needed here because the service takes the settings as one struct, while the
         // readers deliver them one by one. Its parameters must follow the reader list below:
         // together and countsAsTeachingLoad are both booleans, so exchanging them in one place
         // would still compile and put each value in the other's field.
         answer_service_call(
             state, call,
             [](const application::SchoolService& service, const domain::EntityId& school,
                const std::string& name, const std::optional<std::string>& code,
                const std::optional<std::string>& color, std::int32_t weekly_hours,
                bool all_teachers, const std::vector<domain::EntityId>& teacher_ids, bool together,
                bool counts_as_teaching_load) {
               // Designated initializers must keep the order in which the struct declares its
               // fields. An absent code or color goes on as an empty optional.
               return service.create_complementary_activity(
                   school, {.name = name,
                            .code = code,
                            .color = color,
                            .weekly_hours = weekly_hours,
                            .all_teachers = all_teachers,
                            .teacher_ids = teacher_ids,
                            .together = together,
                            .counts_as_teaching_load = counts_as_teaching_load});
             },
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"name", arguments::text}, Optional{"code", arguments::text},
             Optional{"color", arguments::text}, Required{"weeklyHours", arguments::i32},
             Required{"allTeachers", arguments::boolean},
             Required{"teacherIds", arguments::entity_ids},
             Required{"together", arguments::boolean},
             Required{"countsAsTeachingLoad", arguments::boolean});
       }},
      {"rename_complementary_activity",
       [](const AppState& state, Invocation& call) {
         // schoolId and activityId share a reader, so swapping them would compile and send each id
         // in the other's place.
         answer_service_call(
             state, call, &application::SchoolService::rename_complementary_activity,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"activityId", arguments::entity_id}, Required{"name", arguments::text});
       }},
      {"set_complementary_activity_code",
       [](const AppState& state, Invocation& call) {
         // The code is optional at creation but required here, so a call has to carry a text.
         answer_service_call(
             state, call, &application::SchoolService::set_complementary_activity_code,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"activityId", arguments::entity_id}, Required{"code", arguments::text});
       }},
      {"set_complementary_activity_color",
       [](const AppState& state, Invocation& call) {
         answer_service_call(
             state, call, &application::SchoolService::set_complementary_activity_color,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"activityId", arguments::entity_id}, Required{"color", arguments::text});
       }},
      {"set_complementary_activity_weekly_hours",
       [](const AppState& state, Invocation& call) {
         // The hours are read as a 32-bit integer; this handler adds no range of its own.
         answer_service_call(
             state, call, &application::SchoolService::set_complementary_activity_weekly_hours,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"activityId", arguments::entity_id}, Required{"weeklyHours", arguments::i32});
       }},
      {"set_complementary_activity_participants",
       [](const AppState& state, Invocation& call) {
         // Both the flag and the list have to be sent, even when allTeachers is true; how they
         // combine is left to the service.
         answer_service_call(state, call,
                             &application::SchoolService::set_complementary_activity_participants,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"activityId", arguments::entity_id},
                             Required{"allTeachers", arguments::boolean},
                             Required{"teacherIds", arguments::entity_ids});
       }},
      {"set_complementary_activity_scheduling",
       [](const AppState& state, Invocation& call) {
         // The one scheduling setting carried here is the together flag.
         answer_service_call(state, call,
                             &application::SchoolService::set_complementary_activity_scheduling,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"activityId", arguments::entity_id},
                             Required{"together", arguments::boolean});
       }},
      {"set_complementary_activity_counts_as_teaching_load",
       [](const AppState& state, Invocation& call) {
         answer_service_call(
             state, call,
             &application::SchoolService::set_complementary_activity_counts_as_teaching_load,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"activityId", arguments::entity_id},
             Required{"countsAsTeachingLoad", arguments::boolean});
       }},
      {"remove_complementary_activity",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call,
                             &application::SchoolService::remove_complementary_activity,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"activityId", arguments::entity_id});
       }},
  };
  return family;
}

}  // namespace tessaryn::app
