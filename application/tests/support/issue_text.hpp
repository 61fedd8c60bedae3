#pragma once

#include <string>
#include <vector>

#include "roster/src/warnings/validation_issue.hpp"

namespace tessaryn::application::testing {

// A test id as its short label ("g1", "t2", "turn1"); any other id as its text.
std::string id_label(const domain::EntityId& id);
// "CODE @entity key=value ..." with ids as labels and the code without "VALIDATION_".
std::string issue_text(const roster::ValidationIssue& issue);
std::vector<std::string> issue_texts(const std::vector<roster::ValidationIssue>& issues);

}  // namespace tessaryn::application::testing
