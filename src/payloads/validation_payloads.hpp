#pragma once

#include <span>
#include <string>

#include "application/src/validation/validation_report.hpp"
#include "json/src/writer.hpp"
#include "roster/src/warnings/validation_issue.hpp"

// Validation issues and edit warnings as compact JSON.
namespace tessaryn::app::payloads {

// {"code", "entityId" only when the issue names an entity, "params" in ascending key order}.
void write_validation_issue(json::Writer& writer, const roster::ValidationIssue& issue);
void write_validation_issues(json::Writer& writer, std::span<const roster::ValidationIssue> issues);

// A JSON array of issues.
std::string validation_issues(std::span<const roster::ValidationIssue> issues);
// {"errors": [...]}.
std::string validation_report(const application::ValidationReport& report);

}  // namespace tessaryn::app::payloads
