#include "widgets/report_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>

namespace vt {

namespace {

// A category as the axis shows it; the axis reads its captions as rich text. With many categories
// side by side a caption of several words goes on two lines ("ม.ค." over "2569"): on one line
// the axis would cut every caption short.
QString axisCaption(const QString& category, bool crowded)
{
    QString caption = category.toHtmlEscaped();
    if (const qsizetype space = caption.lastIndexOf(QLatin1Char(' ')); crowded && space > 0)
        caption.replace(space, 1, QStringLiteral("<br>"));
    return caption;
}

} // namespace

QChart* NewReportChart(const ReportChart& chart, const ReportChartData& data)
{
    auto* drawn = new QChart;
    drawn->setTitle(chart.title);
    // A picture for paper is drawn at once; an animation would catch it half grown.
    drawn->setAnimationOptions(QChart::NoAnimation);
    auto* categories = new QBarCategoryAxis(drawn);
    constexpr qsizetype kRoomyCategories = 6;
    const bool crowded = data.categories.size() > kRoomyCategories;
    for (const QString& category : data.categories)
        categories->append(axisCaption(category, crowded));
    // A crowded caption of one word (a vehicle code) cannot go on two lines; standing upright it
    // gets the height of the chart's foot instead of a bar's width.
    if (crowded && std::any_of(data.categories.cbegin(), data.categories.cend(),
                               [](const QString& category) { return !category.contains(QLatin1Char(' ')); }))
        categories->setLabelsAngle(-90);
    auto* values = new QValueAxis(drawn);
    drawn->addAxis(categories, Qt::AlignBottom);
    drawn->addAxis(values, Qt::AlignLeft);

    double low = 0;
    double high = 0;
    QBarSeries* bars = nullptr;
    for (const ReportChartSeries& series : data.series) {
        for (double value : series.values) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
        if (chart.kind == ReportChart::Kind::Bar) {
            if (!bars)
                bars = new QBarSeries(drawn);
            auto* set = new QBarSet(series.name, bars);
            for (double value : series.values)
                set->append(value);
            bars->append(set);
            continue;
        }
        auto* line = new QLineSeries(drawn);
        line->setName(series.name);
        for (qsizetype i = 0; i < series.values.size(); ++i)
            line->append(double(i), series.values.at(i));
        drawn->addSeries(line);
        line->attachAxis(categories);
        line->attachAxis(values);
    }
    if (bars) {
        drawn->addSeries(bars);
        bars->attachAxis(categories);
        bars->attachAxis(values);
    }
    const bool whole =
        std::all_of(data.series.cbegin(), data.series.cend(), [](const ReportChartSeries& series) {
            return std::all_of(series.values.cbegin(), series.values.cend(),
                               [](double value) { return value == std::floor(value); });
        });
    if (whole && high - low <= 10) {
        // Counts: one step per unit, never a step between two whole numbers.
        const double top = std::max(high, low + 1);
        values->setRange(low, top);
        values->setTickCount(int(top - low) + 1);
    } else {
        values->setRange(low, high > low ? high : low + 1);
        values->applyNiceNumbers();
    }
    values->setLabelFormat(whole || high - low >= 10 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    drawn->legend()->setVisible(!data.series.isEmpty());
    drawn->legend()->setAlignment(Qt::AlignBottom);
    return drawn;
}

QImage ReportChartPicture(const ReportChart& chart, const ReportChartData& data, const QSize& pixels)
{
    // Laid out at half the size and drawn at twice the density: the letters come out as large
    // beside the table as on screen, and sharp.
    constexpr qreal kDensity = 2;
    const QSizeF logical = QSizeF(pixels) / kDensity;
    QGraphicsScene scene;
    QChart* drawn = NewReportChart(chart, data);
    scene.addItem(drawn);
    drawn->setGeometry(QRectF(QPointF(0, 0), logical));
    QImage picture(pixels, QImage::Format_ARGB32);
    picture.setDevicePixelRatio(kDensity);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), logical), QRectF(QPointF(0, 0), logical));
    return picture;
}

void DrawReportChart(const ReportDefinition& definition, ReportRun& run)
{
    if (definition.chart && definition.chart->data)
        run.chart = ReportChartPicture(*definition.chart, definition.chart->data(run.rows, run.values));
}

} // namespace vt
