#pragma once

#include <cstdint>
#include <string>

namespace tessaryn::exporters {

// What one export wrote.
struct ExportSummary {
  // The export folder made for this export (not the folder the user picked).
  std::string output_dir;
  std::uint64_t class_count = 0;
  std::uint64_t teacher_count = 0;
  std::uint64_t room_count = 0;
  // 1 when the on-call document was written.
  std::uint64_t on_call_count = 0;

  // {"outputDir":…,"classCount":…,"teacherCount":…,"roomCount":…,"onCallCount":…}, compact.
  std::string serialize() const;

  friend bool operator==(const ExportSummary&, const ExportSummary&) = default;
};

}  // namespace tessaryn::exporters
