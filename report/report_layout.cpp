#include "report/report_layout.h"

namespace vt {

Band& Band::text(double x, double y, double width, double height, const QString& text, TextStyle style)
{
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = QRectF(x, y, width, height);
    item.text = text;
    item.style = style;
    items_.append(item);
    return *this;
}

Band& Band::line(double x1, double y1, double x2, double y2, double penWidth)
{
    PageItem item;
    item.kind = PageItem::Kind::Line;
    item.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    item.penWidth = penWidth;
    items_.append(item);
    return *this;
}

Band& Band::box(double x, double y, double width, double height, double penWidth)
{
    PageItem item;
    item.kind = PageItem::Kind::Box;
    item.rect = QRectF(x, y, width, height);
    item.penWidth = penWidth;
    items_.append(item);
    return *this;
}

Band& Band::picture(double x, double y, double width, double height, const QImage& image)
{
    PageItem item;
    item.kind = PageItem::Kind::Picture;
    item.rect = QRectF(x, y, width, height);
    item.picture = image;
    items_.append(item);
    return *this;
}

Band& Band::add(const Band& other, double x, double y)
{
    for (PageItem item : other.items()) {
        item.rect.translate(x, y);
        items_.append(item);
    }
    return *this;
}

ReportLayout::ReportLayout(const QString& title, const QSizeF& pageSize, const QMarginsF& margins)
    : title_(title), pageSize_(pageSize), margins_(margins)
{
}

void ReportLayout::addDetail(const Band& band, const QList<double>& amounts)
{
    details_.append({band, amounts});
}

namespace {

void addTo(QList<double>& sums, const QList<double>& amounts)
{
    if (sums.size() < amounts.size())
        sums.resize(amounts.size(), 0.0);
    for (qsizetype i = 0; i < amounts.size(); ++i)
        sums[i] += amounts.at(i);
}

void place(LaidOutPage& page, const Band& band, double left, double top)
{
    for (PageItem item : band.items()) {
        item.rect.translate(left, top);
        page.items.append(item);
    }
}

} // namespace

LaidOutDocument ReportLayout::layout() const
{
    LaidOutDocument document;
    document.title = title_;
    document.pageSize = pageSize_;
    const double left = margins_.left();
    const double bottom = pageSize_.height() - margins_.bottom() - pageFooter.height();

    double y = 0;
    QList<PageTotals> totals;
    auto startPage = [&] {
        document.pages.append(LaidOutPage());
        totals.append({totals.isEmpty() ? QList<double>() : totals.last().running, {}});
        y = margins_.top();
        place(document.pages.last(), pageHeader, left, y);
        y += pageHeader.height();
        place(document.pages.last(), columnHeader, left, y);
        y += columnHeader.height();
    };
    startPage();
    const double firstRow = y;
    for (const Detail& detail : details_) {
        // A band taller than a whole page is placed anyway rather than looping for ever.
        if (y + detail.band.height() > bottom && y > firstRow)
            startPage();
        place(document.pages.last(), detail.band, left, y);
        y += detail.band.height();
        addTo(totals.last().running, detail.amounts);
        addTo(totals.last().onPage, detail.amounts);
    }
    if (!summary.isEmpty() || summary.height() > 0) {
        if (y + summary.height() > bottom && y > firstRow)
            startPage();
        // A page holding only the summary carries the same running totals as the one before.
        place(document.pages.last(), summary, left, y);
        y += summary.height();
    }
    for (const Band& band : closing) {
        if (y + band.height() > bottom && y > firstRow)
            startPage();
        place(document.pages.last(), band, left, y);
        y += band.height();
    }

    const int count = int(document.pages.size());
    for (int i = 0; i < count; ++i) {
        LaidOutPage& page = document.pages[i];
        if (fillPageFooter) {
            Band footer = pageFooter;
            fillPageFooter(footer, totals.at(i));
            place(page, footer, left, bottom);
        } else {
            place(page, pageFooter, left, bottom);
        }
        for (PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text)
                item.text.replace(QLatin1String("{page}"), QString::number(i + 1))
                    .replace(QLatin1String("{pages}"), QString::number(count));
    }
    return document;
}

} // namespace vt
