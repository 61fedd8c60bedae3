/*
 * Generates the special members of SchoolEventKind in this one translation unit; the class only
 * declares them, so other files link to these definitions.
 */
#include "domain/src/events/school_event.hpp"

namespace tessaryn::domain {

SchoolEventKind::SchoolEventKind() = default;
SchoolEventKind::SchoolEventKind(const SchoolEventKind&) = default;
SchoolEventKind::SchoolEventKind(SchoolEventKind&&) noexcept = default;
SchoolEventKind& SchoolEventKind::operator=(const SchoolEventKind&) = default;
SchoolEventKind& SchoolEventKind::operator=(SchoolEventKind&&) noexcept = default;
SchoolEventKind::~SchoolEventKind() = default;

}  // namespace tessaryn::domain
