#pragma once

#include <string>

#include "domain/src/events/school_event.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/tagged_union.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::persistence {

// The stored form of every kind of school event, in kind order: its tag under "type", its
// type name ("struct variant SchoolEvent::TeacherAdded" in errors) and its payload keys. The
// writer, the tag matcher and the payload readers all work from this one table.
const json::TaggedUnion<domain::SchoolEventKind>& school_event_kinds();

// The event as one compact object: "type" first, then every payload key in declared order, an
// absent optional value as null; a kind without payload as {"type": tag} alone. A text that is
// not valid UTF-8 makes the writer refuse (finish() fails).
void write_school_event(json::Writer& writer, const domain::SchoolEvent& event);
// The compact text of one event, or the writer's refusal.
json::Result<std::string> school_event_json(const domain::SchoolEvent& event);

// Reads a buffered event: an object with "type" anywhere among its members, or an array whose
// first element is the tag, the payload by position after it. "type" must be a string naming
// one of the kinds exactly ("invalid type: ..., expected variant identifier"; "unknown variant
// `x`, expected one of ..." listing every tag); absent or in an empty array "missing field
// `type`", twice "duplicate field `type`"; any other value "invalid type: ..., expected
// internally tagged enum SchoolEvent". The payload then follows the kind's table: other keys
// skipped, a key twice fails, the first missing required key fails, optional keys absent or
// null give none; the array form may end after the last required key and fails with a
// surplus element.
json::Result<domain::SchoolEvent> read_school_event(
    const json::Value& value, const json::Context& context = json::Context::event());

}  // namespace tessaryn::persistence
