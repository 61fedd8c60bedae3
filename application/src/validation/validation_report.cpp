/*
 * Turns validation issues and whole reports into JSON values, keeping the order of issues and of
 * their parameters. The report builder calls the issue builder once per issue.
 */
#include "application/src/validation/validation_report.hpp"

#include <utility>

namespace tessaryn::application {

json::Value validation_issue_json(const ValidationIssue& issue) {
  std::vector<json::Member> params;
  params.reserve(issue.params.size());
  for (const auto& [key, value] : issue.params) params.push_back({key, value});
  std::vector<json::Member> members;
  members.push_back({"code", json::Value::string(issue.code)});
  // `entityId` is left out, not written as null, when an issue names no entity, while `params` is
  // present even when empty.
  if (issue.entity_id) {
    members.push_back({"entityId", json::Value::string(issue.entity_id->to_string())});
  }
  members.push_back({"params", json::Value::object(std::move(params))});
  return json::Value::object(std::move(members));
}

json::Value validation_report_json(const ValidationReport& report) {
  std::vector<json::Value> errors;
  errors.reserve(report.errors.size());
  for (const ValidationIssue& issue : report.errors) errors.push_back(validation_issue_json(issue));
  return json::Value::object({{"errors", json::Value::array(std::move(errors))}});
}

}  // namespace tessaryn::application
