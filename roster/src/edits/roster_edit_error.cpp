/*
 * Maps each kind of edit error to a fixed message; only an unparseable time adds data of its own,
 * the quoted text.
 */
#include "roster/src/edits/roster_edit_error.hpp"

namespace tessaryn::roster {

std::string RosterEditError::text() const {
  // There is no default case, so compilers that warn about unhandled enumerators can point out a
  // kind added without a message.
  switch (kind) {
    case Kind::SessionNotFound:
      return "no session found for the given reference";
    case Kind::SwapNotInOneSlot:
      return "room swap requires two different sessions in the same slot";
    case Kind::RoomNotFound:
      return "room not found";
    case Kind::TimeSlotNotFound:
      return "time slot not found in the bell schedule";
    case Kind::AlreadyOnCall:
      return "teacher is already on call in that slot";
    case Kind::NotOnCall:
      return "teacher is not on call in that slot";
    case Kind::AlreadyInActivity:
      return "teacher already has that activity in that slot";
    case Kind::ComplementarySessionNotFound:
      return "no such complementary session for that teacher";
    case Kind::ActivityNotFound:
      return "complementary activity not found";
    case Kind::UnparseableTime:
      return "unparseable time '" + time_text + "'";
  }
  // Reached only if `kind` holds a value outside the enumerators.
  return {};
}

}  // namespace tessaryn::roster
