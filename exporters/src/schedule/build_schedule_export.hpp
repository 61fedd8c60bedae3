#pragma once

#include "domain/src/school/school.hpp"
#include "exporters/src/schedule/export_labels.hpp"
#include "exporters/src/schedule/schedule_page.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::exporters {

// The pages of every class group, teacher and room with at least one roster entry, the
// on-call page and the folder names. Pure; the school is the one at the roster's version.
ScheduleExport build_schedule_export(const domain::School& school,
                                     const roster::RosterSolution& solution,
                                     const ExportLabels& labels);

}  // namespace tessaryn::exporters
