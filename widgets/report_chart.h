#pragma once

#include "report/report_definition.h"

#include <QImage>
#include <QSize>

class QChart;

namespace vt {

// The chart of a report's figures: the categories along the bottom axis, one bar set or one line
// per series, a value axis from zero (or below, for losses) and a legend naming the series.
// The caller owns the chart.
QChart* NewReportChart(const ReportChart& chart, const ReportChartData& data);

// The same chart drawn onto a white picture of `pixels`, for paper.
QImage ReportChartPicture(const ReportChart& chart, const ReportChartData& data,
                          const QSize& pixels = QSize(1600, 900));

// Draws the definition's chart of the run's rows into the run, for the printed form; nothing when
// the definition has no chart.
void DrawReportChart(const ReportDefinition& definition, ReportRun& run);

} // namespace vt
