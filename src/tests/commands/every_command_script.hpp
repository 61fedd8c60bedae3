#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "application/src/demo/demo_ids.hpp"
#include "application/src/service/school_service.hpp"
#include "domain/src/stored/stored_choices.hpp"
#include "exporters/tests/support/export_label_texts.hpp"
#include "src/commands/families/command_families.hpp"
#include "started_app.hpp"

namespace tessaryn::app::testing {

// One call of the script: its payload, with placeholders for what the school holds at that
// point, and the outcome: "ok", or the kind of the service error it is refused with.
struct Step {
  std::string command;
  std::string payload;
  std::string outcome = "ok";
};

inline std::string quoted(const domain::EntityId& id) { return "\"" + id.to_string() + "\""; }

// The outcome of a reply: "ok", or the kind of the error object it rejects with, or the
// rejection text itself.
inline std::string outcome_of(const Reply& reply) {
  if (reply.outcome == Reply::Outcome::resolved) return "ok";
  auto value = json::parse(reply.json);
  if (value && value->kind() == json::Kind::object) {
    if (const json::Value* kind = value->find("kind")) return kind->as_string();
  }
  return reply.json;
}

class EveryCommandTest : public StartedAppTest {
 protected:
  const domain::EntityId demo = application::demo_school_id();

  // Placeholders: {demo}, {version} (the demo's head), {folder}, {labels}; {K#N} (the N-th
  // of the demo's own entities of kind K), {K=NAME} (the one of that name), {K*} (every id of
  // the kind), {slot@DAY HH:MM}, {slotref#N} (the N-th slot as the page names it) and
  // {req#C.R} (the subject of class group C's requirement R).
  std::string resolve(const std::string& payload) {
    std::optional<application::SchoolView> view;
    static const std::regex placeholder(R"(\{([a-z]+)(?:([#=@*])([^}]*))?\})");
    std::string out;
    auto begin = std::sregex_iterator(payload.begin(), payload.end(), placeholder);
    std::size_t copied = 0;
    for (auto match = begin; match != std::sregex_iterator(); ++match) {
      out += payload.substr(copied, match->position() - copied);
      out += value_of(view, (*match)[1], (*match)[2], (*match)[3]);
      copied = match->position() + match->length();
    }
    return out + payload.substr(copied);
  }

  // Calls the script's steps in order, each with its expected outcome, and checks that it
  // calls every command of `family`; steps of other families prepare what it needs. Each
  // step's recorded changes must replay to the school it stored.
  void run_script(const CommandFamily& family, const std::vector<Step>& script) {
    std::set<std::string> called;
    for (const Step& step : script) {
      const std::string payload = resolve(step.payload);
      const std::map<domain::EntityId, persistence::LoadedSchool> before = stored_schools();
      const Reply reply = start(step.command, payload, std::make_shared<RecordingChannels>()).get();
      EXPECT_EQ(outcome_of(reply), step.outcome) << step.command << " " << payload << "\n"
                                                 << reply.json;
      expect_recorded_events_replay(before, step.command + " " + payload);
      called.insert(step.command);
    }
    std::set<std::string> family_names;
    for (const CommandEntry& entry : family) family_names.insert(std::string(entry.name));
    std::vector<std::string> uncalled;
    std::ranges::set_difference(family_names, called, std::back_inserter(uncalled));
    EXPECT_EQ(uncalled, std::vector<std::string>{});
  }

 private:
  // Every stored school at its head version.
  std::map<domain::EntityId, persistence::LoadedSchool> stored_schools() const {
    std::map<domain::EntityId, persistence::LoadedSchool> schools;
    const std::vector<domain::SchoolMemento> records = school_store().list_schools().value();
    for (const domain::SchoolMemento& record : records) {
      schools.emplace(record.id, school_store().load(record.id).value());
    }
    return schools;
  }

  // The school after a step, as the step stored it, equals the school before the step with
  // the events the step appended replayed onto it. Schools made or deleted by the step have
  // nothing to compare.
  void expect_recorded_events_replay(
      const std::map<domain::EntityId, persistence::LoadedSchool>& before,
      const std::string& step) const {
    const std::vector<domain::SchoolMemento> records = school_store().list_schools().value();
    for (const domain::SchoolMemento& stored : records) {
      const auto old = before.find(stored.id);
      if (old == before.end()) continue;
      const std::vector<persistence::EventEnvelope> events =
          school_store().list_events(stored.id, std::nullopt, std::nullopt).value();
      domain::School replayed = old->second.school;
      for (auto event = events.rbegin(); event != events.rend(); ++event) {
        if (event->version > old->second.version) replayed.apply(event->event);
      }
      EXPECT_EQ(replayed.to_memento(), stored) << step;
    }
  }

  // The demo's own entities have name-based (version 5) ids; what a script adds has random
  // ones. `#N` counts only the former, so an added entity never takes the place of the N-th.
  static bool is_demo_entity(const domain::EntityId& id) { return id.to_string()[14] == '5'; }

  template <class List>
  std::string pick(const List& list, const std::string& op, const std::string& arg, auto name_of) {
    if (op == "*") {
      std::string all = "[";
      for (const auto& item : list) all += (all.size() > 1 ? "," : "") + quoted(item.id);
      return all + "]";
    }
    std::size_t demo_index = 0;
    for (const auto& item : list) {
      if (op == "=" && name_of(item) == arg) return quoted(item.id);
      if (op == "#" && is_demo_entity(item.id) && std::to_string(demo_index++) == arg) {
        return quoted(item.id);
      }
    }
    ADD_FAILURE() << "no entity " << op << arg;
    return "null";
  }

  // `view` is read from the service on the first placeholder that needs it.
  std::string value_of(std::optional<application::SchoolView>& loaded, const std::string& kind,
                       const std::string& op, const std::string& arg) {
    auto name = [](const auto& item) { return item.name; };
    if (kind == "demo") return quoted(demo);
    if (kind == "version") {
      return std::to_string(
          state().service->list_school_events(demo, std::nullopt, 1).value().front().version);
    }
    if (kind == "folder") return json_string_text(folder().string());
    if (kind == "labels") {
      const exporters::ExportLabels labels = exporters::spanish_export_labels();
      std::string text = "[";
      for (const auto& label : exporters::kExportLabelKeys) {
        text += (text.size() > 1 ? "," : "") + json_string_text(labels.*label.member);
      }
      return text + "]";
    }
    if (kind == "school") {
      const auto schools = state().service->list_schools().value();
      for (const auto& school : schools) {
        if (school.name == arg) return quoted(school.id);
      }
      ADD_FAILURE() << "no school " << arg;
      return "null";
    }
    if (!loaded) loaded = state().service->get_school(demo).value();
    const application::SchoolView& view = *loaded;
    if (kind == "department") return pick(view.departments, op, arg, name);
    if (kind == "turn") return pick(view.turns, op, arg, name);
    if (kind == "subject") return pick(view.subjects, op, arg, name);
    if (kind == "teacher") {
      return pick(view.teachers, op, arg, [](const auto& t) { return t.full_name; });
    }
    if (kind == "class") return pick(view.class_groups, op, arg, name);
    if (kind == "room") return pick(view.rooms, op, arg, name);
    if (kind == "block") return pick(view.electives, op, arg, name);
    if (kind == "simultaneous") return pick(view.simultaneous_groups, op, arg, name);
    if (kind == "follows") return pick(view.follows_groups, op, arg, name);
    if (kind == "activity") return pick(view.complementary_activities, op, arg, name);
    if (kind == "slot" || kind == "slotref") {
      auto day_name = [](domain::DayOfWeek day) {
        return std::string(domain::day_of_week_names().name_of(day));
      };
      for (std::size_t i = 0; i < view.bell_schedule.size(); ++i) {
        const auto& slot = view.bell_schedule[i];
        const bool found = op == "#" ? std::to_string(i) == arg
                                     : day_name(slot.day_of_week) + " " + slot.start_time == arg;
        if (!found) continue;
        if (kind == "slot") return quoted(slot.id);
        return R"({"dayOfWeek":")" + day_name(slot.day_of_week) + R"(","start":")" +
               slot.start_time + R"(","end":")" + slot.end_time + "\"}";
      }
      ADD_FAILURE() << "no slot " << arg;
      return "null";
    }
    if (kind == "req") {
      const std::size_t dot = arg.find('.');
      std::vector<const application::ClassGroupView*> demo_groups;
      for (const auto& group : view.class_groups) {
        if (is_demo_entity(group.id)) demo_groups.push_back(&group);
      }
      const auto& group = *demo_groups.at(std::stoul(arg.substr(0, dot)));
      return quoted(
          group.weekly_subject_requirements.at(std::stoul(arg.substr(dot + 1))).subject_id);
    }
    ADD_FAILURE() << "unknown placeholder " << kind;
    return "null";
  }
};

}  // namespace tessaryn::app::testing
