/*
 * Gives an event as JSON with a fixed key order. It serialises the event to its stored text,
 * parses that text and sorts the result, so the output follows the storage format without a second
 * list of fields to maintain.
 */
#include "application/src/history/event_detail.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "json/src/parser.hpp"
#include "persistence/src/events/school_event_format.hpp"

namespace tessaryn::application {

json::Value sorted_keys(const json::Value& value) {
  if (value.kind() == json::Kind::array) {
    std::vector<json::Value> elements;
    elements.reserve(value.elements().size());
    for (const json::Value& element : value.elements()) elements.push_back(sorted_keys(element));
    return json::Value::array(std::move(elements));
  }
  // Scalars have no keys to sort and end the recursion.
  if (value.kind() != json::Kind::object) return value;
  std::vector<json::Member> members;
  for (const json::Member& member : value.members()) {
    // Repeated keys are merged before the sort, so it sees each key once and the result does not
    // depend on how equal keys would be ordered.
    auto same_key = std::ranges::find(members, member.key, &json::Member::key);
    if (same_key != members.end()) {
      same_key->value = sorted_keys(member.value);
    } else {
      members.push_back({.key = member.key, .value = sorted_keys(member.value)});
    }
  }
  std::ranges::sort(members, {}, &json::Member::key);
  return json::Value::object(std::move(members));
}

json::Result<json::Value> school_event_to_json(const domain::SchoolEvent& event) {
  json::Result<std::string> stored = persistence::school_event_json(event);
  if (!stored) return std::unexpected(stored.error());
  json::Result<json::Value> parsed = json::parse(*stored);
  if (!parsed) return std::unexpected(parsed.error());
  return sorted_keys(*parsed);
}

}  // namespace tessaryn::application
