#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/src/memento/school_memento.hpp"
#include "domain/src/values/domain_error.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// The references of a stored school record that name nothing of the right kind in the same
// record, the broken co-teacher rules, and the members whose id an earlier member of the same
// list has (as the Duplicated... variant of that list), in the order found; none when there is
// no issue. Only reports: the record is restored as stored all the same (of repeated ids the
// first member).
std::optional<std::vector<DomainError>> check_memento_integrity(const SchoolMemento& memento);

// The line the history load writes to the standard error stream for a record with issues
// (without the line feed): "tessaryn-persistence: school {id} snapshot has {n} referential
// integrity issue(s): [VariantName, ...]".
std::string integrity_report_line(const EntityId& school_id,
                                  const std::vector<DomainError>& issues);

}  // namespace tessaryn::domain
