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
#include <memory>

namespace vt {

QChart* NewReportChart(const ReportChart& chart, const ReportChartData& data)
{
    auto* drawn = new QChart;
    drawn->setTitle(chart.title);
    // A picture for paper is drawn at once; an animation would catch it half grown.
    drawn->setAnimationOptions(QChart::NoAnimation);
    auto* categories = new QBarCategoryAxis(drawn);
    categories->append(data.categories);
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
    // Never an empty range, and round steps the reader can add up.
    values->setRange(low, high > low ? high : low + 1);
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%.0f"));
    drawn->legend()->setVisible(!data.series.isEmpty());
    drawn->legend()->setAlignment(Qt::AlignBottom);
    return drawn;
}

QImage ReportChartPicture(const ReportChart& chart, const ReportChartData& data, const QSize& pixels)
{
    QGraphicsScene scene;
    QChart* drawn = NewReportChart(chart, data);
    scene.addItem(drawn);
    drawn->setGeometry(QRectF(QPointF(0, 0), QSizeF(pixels)));
    // Fonts as large on paper as on screen: the picture is shrunk to the page's width.
    QFont font = drawn->titleFont();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    drawn->setTitleFont(font);
    QImage picture(pixels, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), QRectF(QPointF(0, 0), QSizeF(pixels)));
    return picture;
}

void DrawReportChart(const ReportDefinition& definition, ReportRun& run)
{
    if (definition.chart && definition.chart->data)
        run.chart = ReportChartPicture(*definition.chart, definition.chart->data(run.rows, run.values));
}

} // namespace vt
