/*
 * Writes an export's result as one JSON object, adding the keys in a fixed order. The writer is
 * moved into finish(), so it is spent once the text has been taken.
 */
#include "exporters/src/files/export_summary.hpp"

#include "json/src/writer.hpp"

namespace tessaryn::exporters {

std::string ExportSummary::serialize() const {
  json::Writer writer = json::Writer::ipc();
  writer.begin_object()
      .key("outputDir")
      .string(output_dir)
      .key("classCount")
      .unsigned_integer(class_count)
      .key("teacherCount")
      .unsigned_integer(teacher_count)
      .key("roomCount")
      .unsigned_integer(room_count)
      .key("onCallCount")
      .unsigned_integer(on_call_count)
      .end_object();
  // Texts and integers always have a JSON form.
  return std::move(writer).finish().value();
}

}  // namespace tessaryn::exporters
