/*
 * Instantiates the filler of the class group and room kinds, which the shared header declares
 * extern.
 */
#include "persistence/src/events/school_event_kind_families.hpp"

namespace tessaryn::persistence {

template void add_school_event_kinds<ClassGroupAndRoomEventKinds>(SchoolEventKinds&);

}  // namespace tessaryn::persistence
