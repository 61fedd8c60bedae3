#pragma once

#include <span>
#include <string>

#include "application/src/service/school_service.hpp"
#include "application/src/view/school_view.hpp"
#include "json/src/writer.hpp"

// The school as the page receives it, and the school summaries, as compact JSON.
namespace tessaryn::app::payloads {

void write_school_view(json::Writer& writer, const application::SchoolView& view);
std::string school_view(const application::SchoolView& view);

// {"id", "name"}.
std::string school_summary(const application::SchoolSummary& summary);
std::string school_summaries(std::span<const application::SchoolSummary> summaries);

}  // namespace tessaryn::app::payloads
