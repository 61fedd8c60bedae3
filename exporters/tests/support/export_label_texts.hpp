/*
 * Supplies the same set of export labels in three languages for tests. Each function fills
 * ExportLabels by position, so the three lists must keep one order: seven weekdays from Monday,
 * four schedule titles, three plural headings, then the on-call, break and option texts. A text
 * moved in one list would end up under another label without a compile error.
 */
#pragma once

#include "exporters/src/schedule/export_labels.hpp"

namespace tessaryn::exporters {

// The texts the user interface sends in English, Spanish and Valencian.
inline ExportLabels english_export_labels() {
  // The singular option text is a separate entry, and the {count} marker is spelled the same in
  // all three languages; it must not be translated.
  return {"Monday",           "Tuesday",        "Wednesday",        "Thursday",
          "Friday",           "Saturday",       "Sunday",           "Class schedule",
          "Teacher schedule", "Room schedule",  "On-call schedule", "Classes",
          "Teachers",         "Rooms",          "On call",          "Break",
          "1 option",         "{count} options"};
}

inline ExportLabels spanish_export_labels() {
  return {"Lunes",
          "Martes",
          "Miércoles",
          "Jueves",
          "Viernes",
          "Sábado",
          "Domingo",
          "Horario de grupo",
          "Horario del profesor",
          "Horario de aula",
          "Horario de guardias",
          "Grupos",
          "Profesorado",
          "Aulas",
          "Guardia",
          "Recreo",
          "1 opción",
          "{count} opciones"};
}

inline ExportLabels valencian_export_labels() {
  return {"Dilluns",
          "Dimarts",
          "Dimecres",
          "Dijous",
          "Divendres",
          "Dissabte",
          "Diumenge",
          "Horari de grup",
          "Horari del professor",
          "Horari d'aula",
          "Horari de guàrdies",
          "Grups",
          "Professorat",
          "Aules",
          "Guàrdia",
          "Esbarjo",
          "1 opció",
          "{count} opcions"};
}

}  // namespace tessaryn::exporters
