#pragma once

#include <cstdint>
#include <string>

namespace tessaryn::roster {

// Why a hand edit cannot be resolved or applied.
struct RosterEditError {
  enum class Kind : std::uint8_t {
    SessionNotFound,
    SwapNotInOneSlot,
    RoomNotFound,
    TimeSlotNotFound,
    AlreadyOnCall,
    NotOnCall,
    AlreadyInActivity,
    ComplementarySessionNotFound,
    ActivityNotFound,
    UnparseableTime,
  };

  Kind kind = Kind::SessionNotFound;
  // The offending text exactly as given; UnparseableTime only.
  std::string time_text = {};

  static RosterEditError unparseable_time(std::string text) {
    return RosterEditError{.kind = Kind::UnparseableTime, .time_text = std::move(text)};
  }

  // "no session found for the given reference", "unparseable time '8:x0'", ...
  std::string text() const;

  friend bool operator==(const RosterEditError&, const RosterEditError&) = default;
};

}  // namespace tessaryn::roster
