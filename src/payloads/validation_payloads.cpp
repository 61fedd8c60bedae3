/*
 * Turns validation issues and reports into JSON text in nested steps: one function fills an object
 * for a single issue, the array function calls it for each issue in turn, and the two string
 * functions start an IPC writer, run the array function on it and let ipc_text take over the
 * writer to yield the finished text.
 */
#include "src/payloads/validation_payloads.hpp"

#include "src/payloads/ipc_text.hpp"

namespace tessaryn::app::payloads {

void write_validation_issue(json::Writer& writer, const roster::ValidationIssue& issue) {
  writer.begin_object();
  writer.key("code").string(issue.code);
  if (issue.entity_id) writer.key("entityId").string(issue.entity_id->to_string());
  writer.key("params").begin_object();
  // The map keeps its keys in ascending byte order.
  for (const auto& [name, value] : issue.params) {
    // Passes the same order down, so that objects nested inside a value are sorted like the outer
    // keys.
    writer.key(name).value(value, json::KeyOrder::ascending);
  }
  writer.end_object();
  writer.end_object();
}

void write_validation_issues(json::Writer& writer,
                             std::span<const roster::ValidationIssue> issues) {
  // An empty span still gives an array, [].
  writer.begin_array();
  for (const roster::ValidationIssue& issue : issues) write_validation_issue(writer, issue);
  writer.end_array();
}

std::string validation_issues(std::span<const roster::ValidationIssue> issues) {
  json::Writer writer = json::Writer::ipc();
  write_validation_issues(writer, issues);
  return ipc_text(std::move(writer));
}

std::string validation_report(const application::ValidationReport& report) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_object().key("errors");
  write_validation_issues(writer, report.errors);
  writer.end_object();
  return ipc_text(std::move(writer));
}

}  // namespace tessaryn::app::payloads
