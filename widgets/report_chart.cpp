#include "widgets/report_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace vt {

namespace {

// How the category captions stand under the bars: on one line, on two (split at the last space:
// "พ.ย." over "2569") or upright, where a caption gets the height of the chart's foot.
enum class CaptionFit
{
    OneLine,
    TwoLines,
    Upright
};

QString axisCaption(const QString& category, CaptionFit fit)
{
    // The axis reads its captions as rich text.
    QString caption = category.toHtmlEscaped();
    if (const qsizetype space = caption.lastIndexOf(QLatin1Char(' ')); fit == CaptionFit::TwoLines && space > 0)
        caption.replace(space, 1, QStringLiteral("<br>"));
    return caption;
}

// The first way of standing in which every caption fits the width one category has.
CaptionFit captionFitFor(const QStringList& categories, const QFont& font, double room)
{
    const QFontMetricsF metrics(font);
    double oneLine = 0;
    double twoLines = 0;
    for (const QString& category : categories) {
        oneLine = std::max(oneLine, metrics.horizontalAdvance(category));
        const qsizetype space = category.lastIndexOf(QLatin1Char(' '));
        twoLines = std::max(twoLines, space > 0 ? std::max(metrics.horizontalAdvance(category.left(space)),
                                                           metrics.horizontalAdvance(category.mid(space + 1)))
                                                : metrics.horizontalAdvance(category));
    }
    if (oneLine <= room)
        return CaptionFit::OneLine;
    return twoLines <= room ? CaptionFit::TwoLines : CaptionFit::Upright;
}

// Keeps the captions whole as the chart is laid out: each time the plot's width changes, the
// captions are set in the first way in which they all fit. The axis would otherwise cut a caption
// short ("3กข-...") rather than give it room.
void fitCaptionsToPlot(QChart* chart, QBarCategoryAxis* axis, const QStringList& categories)
{
    auto shown = std::make_shared<std::optional<CaptionFit>>();
    auto apply = [axis, categories, shown](CaptionFit fit) {
        if (*shown == fit)
            return;
        const QStringList old = axis->categories();
        for (qsizetype i = 0; i < categories.size() && i < old.size(); ++i)
            axis->replace(old.at(i), axisCaption(categories.at(i), fit));
        axis->setLabelsAngle(fit == CaptionFit::Upright ? -90 : 0);
        *shown = fit;
    };
    // Before any layout: the crowded guess, so a picture drawn at once starts close to right.
    constexpr qsizetype kRoomyCategories = 6;
    const bool crowded = categories.size() > kRoomyCategories;
    const bool oneWord = std::any_of(categories.cbegin(), categories.cend(),
                                     [](const QString& category) { return !category.contains(QLatin1Char(' ')); });
    for (const QString& category : categories)
        axis->append(axisCaption(category, CaptionFit::OneLine));
    *shown = CaptionFit::OneLine;
    apply(!crowded ? CaptionFit::OneLine : oneWord ? CaptionFit::Upright : CaptionFit::TwoLines);
    QObject::connect(chart, &QChart::plotAreaChanged, axis, [axis, categories, apply](const QRectF& plot) {
        if (categories.isEmpty() || plot.width() <= 0)
            return;
        // The axis lets a caption have the plot's width shared by one more than the categories, less
        // its padding and the margins of the caption's text.
        constexpr double kPaddingAndMargins = 20;
        apply(captionFitFor(categories, axis->labelsFont(),
                            plot.width() / double(categories.size() + 1) - kPaddingAndMargins));
    });
}

} // namespace

QChart* NewReportChart(const ReportChart& chart, const ReportChartData& data)
{
    auto* drawn = new QChart;
    drawn->setTitle(chart.title);
    // A picture for paper is drawn at once; an animation would catch it half grown.
    drawn->setAnimationOptions(QChart::NoAnimation);
    auto* categories = new QBarCategoryAxis(drawn);
    fitCaptionsToPlot(drawn, categories, data.categories);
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
    // Laid out now, and again once the captions have found their room.
    for (int pass = 0; pass < 3; ++pass)
        if (QGraphicsLayout* layout = drawn->layout())
            layout->activate();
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
