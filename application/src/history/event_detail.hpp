#pragma once

#include "domain/src/events/school_event.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"

namespace tessaryn::application {

// A value's objects with their keys in ascending byte order, at every depth (a repeated key
// keeps its last value); arrays keep their order.
json::Value sorted_keys(const json::Value& value);

// The event as a value: exactly the keys and values of its stored form ("type" and every
// payload key, absent optionals as null, nested records as stored), with every object's keys
// in ascending byte order.
json::Result<json::Value> school_event_to_json(const domain::SchoolEvent& event);

}  // namespace tessaryn::application
