#pragma once

// The fixed areas of a timetable page, in millimetres from the bottom-left corner of an A4
// landscape page (y grows upwards).
namespace tessaryn::exporters::page_geometry {

inline constexpr double kPageWidth = 297;
inline constexpr double kPageHeight = 210;
inline constexpr double kPageWidthPoints = 841.89;
inline constexpr double kPageHeightPoints = 595.28;
inline constexpr double kPointsPerMillimetre = 2.834646;

inline constexpr double kLeft = 12;
inline constexpr double kRight = 285;

// Header baselines and the rule beneath them.
inline constexpr double kTitleBaseline = 194;
inline constexpr double kDateBaseline = 187;
inline constexpr double kHeadingBaseline = 185;
inline constexpr double kPageLabelBaseline = 181.5;
inline constexpr double kRuleY = 180;

// The grid: the time column, the day area, the day-name band and the rows below it.
inline constexpr double kTimeColumnRight = 34;
inline constexpr double kDayAreaWidth = 251;
inline constexpr double kBandTop = 175;
inline constexpr double kGridTop = 167;
inline constexpr double kGridBottom = 12;
inline constexpr double kGridHeight = 155;

}  // namespace tessaryn::exporters::page_geometry
