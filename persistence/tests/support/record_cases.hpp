#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "json/src/context.hpp"
#include "json/src/parser.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::persistence::testing {

// Test texts name ids as @1 ... @9: "@N" stands for 00000000-0000-4000-8000-00000000000N.
inline std::string with_ids(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      out += "00000000-0000-4000-8000-00000000000";
      out += text[++i];
    } else {
      out += text[i];
    }
  }
  return out;
}

template <class Table, class T>
std::string compact_text(const Table& table, const T& record) {
  json::Writer writer = json::Writer::compact();
  table.write(writer, record);
  return std::move(writer).finish().value();
}

template <class Table, class T>
std::string pretty_text(const Table& table, const T& record) {
  json::Writer writer = json::Writer::pretty();
  table.write(writer, record);
  return std::move(writer).finish().value();
}

// What reading `text` with `table` gives: the record written back compact when it reads,
// "error: " and the message when it does not.
template <class Table>
std::string read_outcome(const Table& table, std::string_view text,
                         const json::Context& context = json::Context::stored()) {
  auto value = json::parse(with_ids(text));
  if (!value) return "malformed: " + value.error().message;
  auto read = table.read(*value, context);
  if (!read) return "error: " + read.error().message;
  return compact_text(table, *read);
}

// One text and what reading it gives (ids as @N in both); views of texts that outlive the case.
struct ReadCase {
  std::string_view text;
  std::string_view outcome;
};

template <class Table>
void expect_outcomes(const Table& table, std::span<const ReadCase> cases,
                     const json::Context& context = json::Context::stored()) {
  for (const ReadCase& c : cases) {
    EXPECT_EQ(read_outcome(table, c.text, context), with_ids(c.outcome)) << c.text;
  }
}

}  // namespace tessaryn::persistence::testing
