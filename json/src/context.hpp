#pragma once

#include "json/src/key_order.hpp"

namespace tessaryn::json {

// How an array with more elements than its record has members is refused.
enum class Surplus {
  // "invalid length {t}, expected {n} elements in sequence" (buffered values: stored files,
  // event payloads, tagged bodies everywhere).
  in_sequence,
  // "invalid length {t}, expected fewer elements in array" (a whole IPC argument record).
  fewer_in_array,
};

// The road a value is read on. Readers pass it down to every nested reader unchanged.
struct Context {
  KeyOrder key_order = KeyOrder::document;
  Surplus surplus = Surplus::in_sequence;
  // The two further forms only stored events accept: a unit-enum name given as
  // {"Name":{}}, and the kind of a tagged sub-record given as its index (for unions that
  // allow it).
  bool event_forms = false;

  // Stored files and logs: document order, repeated keys seen.
  static constexpr Context stored() { return Context{}; }
  // Stored history events.
  static constexpr Context event() { return Context{.event_forms = true}; }
  // IPC arguments: ascending byte order of keys, each key once with its last value.
  static constexpr Context ipc() {
    return Context{.key_order = KeyOrder::ascending, .surplus = Surplus::fewer_in_array};
  }
};

}  // namespace tessaryn::json
