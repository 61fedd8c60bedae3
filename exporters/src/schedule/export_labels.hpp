#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tessaryn::exporters {

// The localised texts of an export, sent by the user interface in its current language.
struct ExportLabels {
  std::string monday;
  std::string tuesday;
  std::string wednesday;
  std::string thursday;
  std::string friday;
  std::string saturday;
  std::string sunday;
  std::string class_schedule;
  std::string teacher_schedule;
  std::string room_schedule;
  std::string on_call_schedule;
  std::string classes_folder;
  std::string teachers_folder;
  std::string rooms_folder;
  std::string on_call;
  std::string break_label;
  // Third line of an elective cell offering exactly one subject.
  std::string options_one;
  // The same for any other number; every "{count}" is replaced by the number.
  std::string options_many;

  friend bool operator==(const ExportLabels&, const ExportLabels&) = default;
};

// The keys as the user interface sends them, each with its member, in record order.
struct ExportLabelKey {
  std::string_view key;
  std::string ExportLabels::*member;
};
inline constexpr std::array<ExportLabelKey, 18> kExportLabelKeys = {{
    {"monday", &ExportLabels::monday},
    {"tuesday", &ExportLabels::tuesday},
    {"wednesday", &ExportLabels::wednesday},
    {"thursday", &ExportLabels::thursday},
    {"friday", &ExportLabels::friday},
    {"saturday", &ExportLabels::saturday},
    {"sunday", &ExportLabels::sunday},
    {"classSchedule", &ExportLabels::class_schedule},
    {"teacherSchedule", &ExportLabels::teacher_schedule},
    {"roomSchedule", &ExportLabels::room_schedule},
    {"onCallSchedule", &ExportLabels::on_call_schedule},
    {"classesFolder", &ExportLabels::classes_folder},
    {"teachersFolder", &ExportLabels::teachers_folder},
    {"roomsFolder", &ExportLabels::rooms_folder},
    {"onCall", &ExportLabels::on_call},
    {"breakLabel", &ExportLabels::break_label},
    {"optionsOne", &ExportLabels::options_one},
    {"optionsMany", &ExportLabels::options_many},
}};

}  // namespace tessaryn::exporters
