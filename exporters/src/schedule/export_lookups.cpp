/*
 * Turns the ids of a roster into display texts by asking the school for the entity and handling a
 * null result. Names become the placeholder, so a page still gets a text, and the colour becomes
 * empty, while the activity and elective block lookups hand the null on to the caller, who must
 * check it. The object keeps a reference to the school, so the school must outlive it.
 */
#include "exporters/src/schedule/export_lookups.hpp"

#include "domain/src/subject_color/subject_color.hpp"

namespace tessaryn::exporters {

namespace {

constexpr const char* kMissingName = "?";

template <typename Entity>
std::string name_or_placeholder(const Entity* entity) {
  return entity != nullptr ? entity->name : kMissingName;
}

}  // namespace

ExportLookups::ExportLookups(const domain::School& school) : school_(school) {}

std::string ExportLookups::subject_name(const domain::EntityId& id) const {
  return name_or_placeholder(school_.find_subject(id));
}

std::optional<std::string> ExportLookups::subject_color(const domain::EntityId& id) const {
  const domain::Subject* subject = school_.find_subject(id);
  if (subject == nullptr) return std::nullopt;
  return domain::color_to_hex(subject->color);
}

// Reads full_name, which name_or_placeholder does not, so the null check is repeated here.
std::string ExportLookups::teacher_name(const domain::EntityId& id) const {
  const domain::Teacher* teacher = school_.find_teacher(id);
  return teacher != nullptr ? teacher->full_name : kMissingName;
}

std::string ExportLookups::room_name(const domain::EntityId& id) const {
  return name_or_placeholder(school_.find_room(id));
}

std::string ExportLookups::class_group_name(const domain::EntityId& id) const {
  return name_or_placeholder(school_.find_class_group(id));
}

const domain::ComplementaryActivity* ExportLookups::activity(const domain::EntityId& id) const {
  return school_.find_complementary_activity(id);
}

const domain::ElectiveBlock* ExportLookups::elective_block(const domain::EntityId& id) const {
  return school_.find_elective_block(id);
}

std::string ExportLookups::teacher_text(
    const domain::EntityId& teacher_id,
    const std::optional<domain::EntityId>& co_teacher_id) const {
  std::string text = teacher_name(teacher_id);
  // A co-teacher id that is set but unknown still adds its part, as in "Ana + ?".
  if (co_teacher_id) text += " + " + teacher_name(*co_teacher_id);
  return text;
}

}  // namespace tessaryn::exporters
