#pragma once

#include <map>
#include <optional>
#include <string>

#include "domain/src/school/school.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::exporters {

// The names and colours an export reads, by id. A missing name reads "?", a missing colour
// none.
class ExportLookups {
 public:
  explicit ExportLookups(const domain::School& school);

  std::string subject_name(const domain::EntityId& id) const;
  std::optional<std::string> subject_color(const domain::EntityId& id) const;
  std::string teacher_name(const domain::EntityId& id) const;
  std::string room_name(const domain::EntityId& id) const;
  std::string class_group_name(const domain::EntityId& id) const;
  const domain::ComplementaryActivity* activity(const domain::EntityId& id) const;
  const domain::ElectiveBlock* elective_block(const domain::EntityId& id) const;

  // The teacher's name, or with a co-teacher both joined by " + ".
  std::string teacher_text(const domain::EntityId& teacher_id,
                           const std::optional<domain::EntityId>& co_teacher_id) const;

 private:
  const domain::School& school_;
};

}  // namespace tessaryn::exporters
