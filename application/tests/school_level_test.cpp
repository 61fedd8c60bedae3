/*
 * Drives the school service against file stores in a temporary folder and checks its answers, its
 * error texts and what is left on disk. Changes go in through `service()`, while `version_of`
 * loads straight from the store underneath, so a test can tell a refused change from a stored one
 * by the version alone. A new school stands at version 0 and a stored change adds one.
 * `RacingSchoolStore` wraps the same store to produce a conflict on demand, and `ServiceErrorTest`
 * needs no store because it only checks how errors are worded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "application/tests/support/sample_school.hpp"
#include "application/tests/support/service_fixture.hpp"

namespace tessaryn::application {
namespace {

using domain::EntityId;
using testing::expect_ok;
using testing::ServiceTest;

TEST_F(ServiceTest, CreatedSchoolIsListedAndLoads) {
  // The blanks around the name are deliberate: they come back unchanged, so the service stores a
  // name exactly as given. Blanks only matter to the check that refuses a name made of nothing
  // else.
  const EntityId id = new_school(" Lycée ");
  ServiceResult<std::vector<SchoolSummary>> listed = service().list_schools();
  ASSERT_TRUE(listed.has_value());
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front(), (SchoolSummary{id, " Lycée "}));
  EXPECT_EQ(service().get_school(id)->name, " Lycée ");
  // Creating a school is not counted as a change, so the first edit will be version 1.
  EXPECT_EQ(version_of(id), 0u);
  EXPECT_EQ(service().get_school(id)->rostering_objectives, domain::RosteringObjectives{});
}

TEST_F(ServiceTest, SchoolBuiltThroughTheServiceReloadsToTheSameView) {
  const testing::SampleSchool sample = testing::build_sample_school(service());
  // Reopening drops the service and both stores and builds new ones over the same folder, so the
  // view compared next can only come from the files.
  open();
  EXPECT_EQ(expect_ok(service().get_school(sample.school)), sample.view);
  const std::vector<SchoolEventEntry> events =
      expect_ok(service().list_school_events(sample.school, std::nullopt, std::nullopt));
  // Holds because creation leaves no event: the versions run from 1 to the head with one event
  // each.
  ASSERT_EQ(events.size(), version_of(sample.school));
  EXPECT_EQ(events.front().version, version_of(sample.school));
  // Entries are newest first, so the back is the first change made by `build_sample_school`, its
  // `add_department` call. Reordering that builder would break this line.
  EXPECT_EQ(events.back().type, "departmentAdded");
}

// One row of the table below: `name` labels a failure, `run` makes the call with the school id it
// is handed, and `expected` is compared with the whole error, kind and detail.
struct CheckCase {
  std::string name;
  std::function<ServiceResult<SchoolView>(const SchoolService&, const EntityId&)> run;
  ServiceError expected;
};

// Arguments refused without stored data: the school id is unknown, the answer is still the
// argument's refusal, and nothing is written.
TEST_F(ServiceTest, ArgumentChecksComeBeforeLoading) {
  const ServiceError name_required = ServiceError::invalid_argument("name is required");
  const ServiceError bad_start = ServiceError::invalid_argument("start_time must be HH:MM");
  const ServiceError bad_end = ServiceError::invalid_argument("end_time must be HH:MM");
  const ServiceError bad_colour =
      ServiceError::domain(domain::DomainError::Kind::InvalidSubjectColor);
  const ServiceError no_pins = ServiceError::invalid_argument("no pins given");
  // Stands in for the entity inside the school, or for the source of a copy. The temporary store
  // starts empty, so neither this id nor the school id 12345 exists, and a service that loaded
  // first would answer "school not found" instead.
  const EntityId x = testing::numbered_id(999);
  using Svc = SchoolService;
  // The blank names differ on purpose: empty, spaces, tab and newline, and the ideographic space
  // U+3000, so the blank test has to know Unicode white space and not just ASCII. The lambdas
  // capture `x` by reference, which works because they run before this test returns.
  const std::vector<CheckCase> cases = {
      {"rename_school",
       [&](const Svc& s, const EntityId& id) { return s.rename_school(id, " \t\n"); },
       name_required},
      {"add_department", [&](const Svc& s, const EntityId& id) { return s.add_department(id, ""); },
       name_required},
      {"rename_department",
       [&](const Svc& s, const EntityId& id) { return s.rename_department(id, x, "\u3000"); },
       name_required},
      {"rename_teacher",
       [&](const Svc& s, const EntityId& id) { return s.rename_teacher(id, x, " "); },
       name_required},
      {"add_room", [&](const Svc& s, const EntityId& id) { return s.add_room(id, "  ", 20, {}); },
       name_required},
      {"rename_room", [&](const Svc& s, const EntityId& id) { return s.rename_room(id, x, " "); },
       name_required},
      {"add_turn", [&](const Svc& s, const EntityId& id) { return s.add_turn(id, " "); },
       name_required},
      {"rename_turn", [&](const Svc& s, const EntityId& id) { return s.rename_turn(id, x, " "); },
       name_required},
      {"rename_class_group",
       [&](const Svc& s, const EntityId& id) { return s.rename_class_group(id, x, ""); },
       name_required},
      {"add_elective_block",
       [&](const Svc& s, const EntityId& id) { return s.add_elective_block(id, " ", {}, {}, 1); },
       name_required},
      {"add_simultaneous_group",
       [&](const Svc& s, const EntityId& id) { return s.add_simultaneous_group(id, "", {}); },
       name_required},
      {"add_follows_group",
       [&](const Svc& s, const EntityId& id) {
         // Both ends name the same unknown block, yet the answer is about the name, so the name is
         // checked before the members are looked at.
         return s.add_follows_group(id, " ", domain::GroupMember::elective_block(x),
                                    domain::GroupMember::elective_block(x), false);
       },
       name_required},
      {"add_complementary_activity",
       [&](const Svc& s, const EntityId& id) { return s.add_complementary_activity(id, " "); },
       name_required},
      {"rename_complementary_activity",
       [&](const Svc& s, const EntityId& id) { return s.rename_complementary_activity(id, x, ""); },
       name_required},
      {"create_complementary_activity_colour",
       [&](const Svc& s, const EntityId& id) {
         // The name is valid here, which leaves the colour as the only argument to refuse. A
         // colour word is not accepted.
         return s.create_complementary_activity(id, {.name = "Chess", .color = "red"});
       },
       bad_colour},
      {"create_subject_colour",
       [&](const Svc& s, const EntityId& id) {
         // Five digits after the hash, one short of the six-digit form.
         return s.create_subject(id, "Maths", std::nullopt, "#12345", std::nullopt);
       },
       bad_colour},
      {"set_subject_color",
       [&](const Svc& s, const EntityId& id) { return s.set_subject_color(id, x, "#gg0000"); },
       bad_colour},
      {"set_complementary_activity_color",
       [&](const Svc& s, const EntityId& id) {
         return s.set_complementary_activity_color(id, x, "");
       },
       bad_colour},
      {"start_before_end",
       [&](const Svc& s, const EntityId& id) {
         // Both times are bad: hour 24 is past 23 and "x" is no time at all. The expected error
         // names the start, which fixes the order of the two checks.
         return s.add_time_slot(id, domain::DayOfWeek::Monday, "24:00", "x", 0,
                                domain::SlotKind::Class);
       },
       bad_start},
      {"end",
       [&](const Svc& s, const EntityId& id) {
         // The start is valid, so the check reaches the end, where minute 60 is one past the last.
         return s.add_time_slot(id, domain::DayOfWeek::Monday, "08:00", "08:60", 0,
                                domain::SlotKind::Class);
       },
       bad_end},
      {"days_start",
       [&](const Svc& s, const EntityId& id) {
         // The list of days is empty as well, but the malformed start is what gets reported.
         return s.add_time_slot_to_days(id, {}, ":30", "09:00", 0, domain::SlotKind::Class);
       },
       bad_start},
      {"days_end",
       [&](const Svc& s, const EntityId& id) {
         // The right digits without the colon are still refused.
         return s.add_time_slot_to_days(id, {}, "08:00", "0830", 0, domain::SlotKind::Class);
       },
       bad_end},
      {"pin_roster_slots",
       [&](const Svc& s, const EntityId& id) { return s.pin_roster_slots(id, {}); }, no_pins},
      {"unpin_roster_slots",
       [&](const Svc& s, const EntityId& id) { return s.unpin_roster_slots(id, {}); }, no_pins},
  };
  // The trace adds the row's name to a failure, since the rows share the same assertions.
  for (const CheckCase& check : cases) {
    SCOPED_TRACE(check.name);
    ServiceResult<SchoolView> answer = check.run(service(), testing::numbered_id(12345));
    // Must stop the test on failure: `error()` may not be called on a result that holds a value.
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), check.expected);
  }
  // These two do not return a `SchoolView`, so they don't fit the table. For the copy, the source
  // `x` is unknown too, and the name is still refused first.
  EXPECT_EQ(service().create_school(" ").error(), name_required);
  EXPECT_EQ(service().copy_school(x, "").error(), name_required);
  // Confirms that none of the refused calls, `create_school` included, left a school behind.
  EXPECT_TRUE(expect_ok(service().list_schools()).empty());
}

TEST_F(ServiceTest, StoreErrorsAreMappedWithTheirTexts) {
  const ServiceError not_found = ServiceError::persistence("school not found");
  const EntityId unknown = testing::numbered_id(777);
  EXPECT_EQ(service().get_school(unknown).error(), not_found);
  EXPECT_EQ(service().rename_school(unknown, "New").error(), not_found);
  // The name is empty, yet the answer is "not found": unlike `add_department`, `add_subject` has
  // no name check ahead of the load. The school has to be found before the name can matter.
  EXPECT_EQ(service().add_subject(unknown, "").error(), not_found);
  EXPECT_EQ(service().delete_school(unknown).error(), not_found);
  EXPECT_EQ(service().preview_school_version(unknown, 0).error(), not_found);
  EXPECT_EQ(not_found.text(), "persistence: school not found");

  // A damaged head file: the store's own text, unchanged.
  const EntityId id = new_school();
  // The temporary stream truncates the file and closes it at the end of the statement, so the
  // damage is on disk before the next load.
  std::ofstream(data_directory() / "history" / id.to_string() / "head.json") << "{not json";
  // Asks the store directly for its error, then expects the service to pass on the same message.
  // The test thus doesn't depend on the wording of the JSON parser.
  const persistence::PersistenceError store_error = schools().load(id).error();
  ASSERT_EQ(store_error.kind(), persistence::PersistenceError::Kind::Other);
  EXPECT_EQ(service().get_school(id).error(), ServiceError::persistence(store_error.message()));
}

TEST(ServiceErrorTest, TextForms) {
  EXPECT_EQ(ServiceError::invalid_argument("name is required").text(),
            "invalid argument: name is required");
  EXPECT_EQ(ServiceError::export_io("disk full").text(), "export: io error: disk full");
  // `detail()` is the part after the kind: here "render error: bad font", where `text()` would put
  // "export: " in front.
  EXPECT_EQ(ServiceError::export_render("bad font").detail(), "render error: bad font");
  const domain::DomainError domain_error(domain::DomainError::Kind::TeacherNotFound);
  EXPECT_EQ(ServiceError::domain(domain_error).text(), domain_error.text());
  EXPECT_EQ(ServiceError::domain(domain_error).kind_name(), "domain");
  EXPECT_EQ(ServiceError::invalid_argument("x").kind_name(), "invalidArgument");
  // The first number is the version the store would accept, the second the one it found.
  EXPECT_EQ(map_store_error(persistence::PersistenceError::conflict(9, 8)).detail(),
            "version conflict: expected 9, found 8");
}

// The real store, with one change slipped in by another writer right after a load.
class RacingSchoolStore final : public persistence::SchoolEventStore {
 public:
  // Keeps a reference only, so the wrapped store has to outlive this object.
  explicit RacingSchoolStore(persistence::SchoolEventStore& store) : store_(store) {}
  std::expected<std::vector<domain::SchoolMemento>, persistence::PersistenceError> list_schools()
      override {
    return store_.list_schools();
  }
  std::expected<persistence::LoadedSchool, persistence::PersistenceError> load(
      const EntityId& school) override {
    auto loaded = store_.load(school);
    // Needs a successful load, because the rival change is built from the school just read.
    if (loaded && race_) {
      // Cleared before the append, so the race happens once and later loads pass straight through.
      race_ = false;
      // Works on a copy: `loaded` must keep the old state and version, or the caller would see the
      // rival change and no conflict would follow.
      domain::School changed = loaded->school;
      domain::SchoolEvent event{domain::SchoolRenamed{"Elsewhere"}};
      // The append takes both the event and the state after it, so the event is applied first to
      // keep the two in step.
      changed.apply(event);
      (void)store_.append(school,
                          {.version = loaded->version + 1,
                           .event_id = testing::numbered_id(5000),
                           .at = testing::fixed_time(),
                           .actor = "other",
                           .event = event},
                          changed.to_memento());
    }
    // Already out of date when the race ran: the caller holds version n while the store's head is
    // n + 1.
    return loaded;
  }
  std::expected<persistence::LoadedSchool, persistence::PersistenceError> load_at(
      const EntityId& school, domain::SchoolVersion version) override {
    return store_.load_at(school, version);
  }
  std::expected<void, persistence::PersistenceError> create(
      const EntityId& school, const domain::SchoolMemento& initial) override {
    return store_.create(school, initial);
  }
  std::expected<void, persistence::PersistenceError> append(
      const EntityId& school, const persistence::EventEnvelope& envelope,
      const domain::SchoolMemento& after) override {
    return store_.append(school, envelope, after);
  }
  std::expected<std::vector<persistence::EventEnvelope>, persistence::PersistenceError> list_events(
      const EntityId& school, std::optional<domain::SchoolVersion> before,
      std::optional<std::uint64_t> limit) override {
    return store_.list_events(school, before, limit);
  }
  std::expected<void, persistence::PersistenceError> delete_school(
      const EntityId& school) override {
    return store_.delete_school(school);
  }
  // True while the rival change is still to come; the first successful load uses it up.
  bool race_ = true;

 private:
  persistence::SchoolEventStore& store_;
};

TEST_F(ServiceTest, ChangeStoredBetweenLoadAndAppendIsAVersionConflict) {
  const EntityId id = new_school();
  // Goes through the ordinary service, so it doesn't trigger the race and leaves the school at
  // version 1.
  expect_ok(service().add_department(id, "A"));
  // Wraps the very store the fixture uses, so `service()` and `version_of` see what the rival
  // wrote.
  RacingSchoolStore racing(schools());
  const SchoolService racing_service(racing, rosters());
  // Loaded at 1; the other writer moves the head to 2; this change is refused at 2.
  EXPECT_EQ(racing_service.add_department(id, "B").error(),
            ServiceError::persistence("version conflict: expected 3, found 2"));
  // One for department "A" and one for the rival's rename; the refused "B" added nothing.
  EXPECT_EQ(version_of(id), 2u);
  EXPECT_EQ(service().get_school(id)->name, "Elsewhere");
  // Still only "A": the conflict is reported to the caller, not retried on the newer state.
  EXPECT_EQ(service().get_school(id)->departments.size(), 1u);
}

TEST_F(ServiceTest, DomainRefusalStoresNothing) {
  const EntityId id = new_school();
  // The school exists but has no rooms, so this gets past the load and is refused by the domain
  // rules. Only the kind of error is compared.
  ServiceResult<SchoolView> refused = service().set_room_capacity(id, testing::numbered_id(4), 0);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), ServiceError::Kind::domain);
  EXPECT_EQ(version_of(id), 0u);
  // Refused midway: the earlier steps on the loaded copy are dropped too.
  expect_ok(service().create_subject(id, "Maths", "MA", std::nullopt, std::nullopt));
  // The new name is fine but the code "MA" is taken by Maths, so the refusal comes from a later
  // step than adding the subject.
  EXPECT_EQ(service().create_subject(id, "Music", "MA", std::nullopt, std::nullopt).error(),
            ServiceError::domain(domain::DomainError::Kind::DuplicatedSubjectCode));
  EXPECT_EQ(service().get_school(id)->subjects.size(), 1u);
  // Version 1 is Maths alone. It also shows that creating a subject with name and code counts as
  // one change, not one per property.
  EXPECT_EQ(version_of(id), 1u);
}

TEST_F(ServiceTest, CopyNeedsAnotherNameAndStartsItsOwnHistory) {
  const EntityId source = new_school("Physics");
  expect_ok(service().add_subject(source, "Optics"));
  // The comparison ignores outer white space and ASCII case, so "PHYSICS" with a tab is still
  // "physics".
  for (const char* same : {"physics", " Physics ", "PHYSICS\t"}) {
    EXPECT_EQ(service().copy_school(source, same).error(),
              ServiceError::invalid_argument("copy name must be different"));
  }
  const SchoolSummary copy = expect_ok(service().copy_school(source, "Physics 2"));
  EXPECT_EQ(copy.name, "Physics 2");
  EXPECT_NE(copy.id, source);
  // The copy starts at 0 although its source is at 1: it takes over the content, not the events.
  EXPECT_EQ(version_of(copy.id), 0u);
  EXPECT_EQ(service().get_school(copy.id)->subjects.size(), 1u);
  // Changes the copy only; the source keeps its single subject, so the two share no state.
  expect_ok(service().add_subject(copy.id, "Mechanics"));
  EXPECT_EQ(service().get_school(source)->subjects.size(), 1u);
  EXPECT_EQ(expect_ok(service().list_schools()).size(), 2u);
  // Only ASCII letters fold: another case of a non-ASCII letter is another name.
  const EntityId accented = new_school("Éco");
  EXPECT_TRUE(service().copy_school(accented, "éco").has_value());
}

TEST_F(ServiceTest, PreviewShowsAnEarlierVersion) {
  const EntityId id = new_school("Old");
  expect_ok(service().rename_school(id, "New"));
  // Version 0 is the school as created, before any event.
  EXPECT_EQ(expect_ok(service().preview_school_version(id, 0)).name, "Old");
  EXPECT_EQ(expect_ok(service().preview_school_version(id, 1)).name, "New");
  // A preview only reads: showing version 0 neither moves the head back nor adds a change.
  EXPECT_EQ(version_of(id), 1u);
}

TEST_F(ServiceTest, EventPagesAreNewestFirstBelowTheBound) {
  const EntityId id = new_school();
  // Gives versions 1 to 4, A to D in that order.
  for (const char* name : {"A", "B", "C", "D"}) expect_ok(service().add_department(id, name));
  // The bound is exclusive and the limit counts from the newest: below 4 come 3, 2 and 1, and a
  // limit of 2 keeps 3 and 2, which are C and B.
  const std::vector<SchoolEventEntry> page = expect_ok(service().list_school_events(id, 4, 2));
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0].version, 3u);
  EXPECT_EQ(page[1].version, 2u);
  EXPECT_EQ(page[0].actor, "local");
  EXPECT_EQ(page[0].type, "departmentAdded");
  // `find` returns a pointer that is null for a missing key, so this must stop the test before the
  // next line dereferences it.
  ASSERT_NE(page[0].detail.find("name"), nullptr);
  EXPECT_EQ(page[0].detail.find("name")->as_string(), "C");
  // Pins the order of the JSON members: "type" comes last, after the event's own fields.
  EXPECT_EQ(page[0].detail.members().back().key, "type");
}

}  // namespace
}  // namespace tessaryn::application
