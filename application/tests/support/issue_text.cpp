/*
 * Turns validation issues into short one-line texts, so that a test can compare them with plain
 * strings. `issue_texts` calls `issue_text` for each issue, which in turn uses `id_label` for the
 * ids it meets.
 */
#include "application/tests/support/issue_text.hpp"

#include <map>

namespace tessaryn::application::testing {

std::string id_label(const domain::EntityId& id) {
  // The first bytes must match the tags used in test_school.hpp; an id whose tag is not listed is
  // printed in full.
  static const std::map<std::uint8_t, std::string> kPrefixes = {
      {0x10, "s"},    {0x20, "t"},    {0x30, "g"},   {0x40, "slot"}, {0x50, "b"},
      {0x60, "turn"}, {0x70, "room"}, {0x80, "sim"}, {0x90, "fol"},  {0xa0, "act"}};
  const auto& bytes = id.bytes();
  const auto prefix = kPrefixes.find(bytes[0]);
  if (prefix == kPrefixes.end()) return id.to_string();
  // Bytes 14 and 15 hold the number, high byte first: 1 and 2 give 1 * 256 + 2 = 258.
  return prefix->second + std::to_string(bytes[14] * 256 + bytes[15]);
}

std::string issue_text(const roster::ValidationIssue& issue) {
  std::string text = issue.code;
  // 11 is the length of "VALIDATION_".
  if (text.starts_with("VALIDATION_")) text.erase(0, 11);
  if (issue.entity_id) text += " @" + id_label(*issue.entity_id);
  for (const auto& [key, value] : issue.params) {
    text += " " + key + "=";
    // A string parameter is taken to be an id and goes through `id_label`; numbers are printed as
    // they are.
    if (value.kind() == json::Kind::string) {
      text += id_label(*domain::EntityId::parse(value.as_string()));
    } else if (value.kind() == json::Kind::signed_integer) {
      text += std::to_string(value.as_signed());
    } else {
      text += std::to_string(value.as_unsigned());
    }
  }
  return text;
}

std::vector<std::string> issue_texts(const std::vector<roster::ValidationIssue>& issues) {
  std::vector<std::string> texts;
  for (const auto& issue : issues) texts.push_back(issue_text(issue));
  return texts;
}

}  // namespace tessaryn::application::testing
