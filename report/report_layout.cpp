#include "report/report_layout.h"

#include <algorithm>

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
    layOutPages([&document](LaidOutPage& page) {
        document.pages.append(std::move(page));
        return true;
    });
    return document;
}

bool ReportLayout::asksForPageCount() const
{
    const auto asks = [](const Band& band) {
        return std::any_of(band.items().cbegin(), band.items().cend(), [](const PageItem& item) {
            return item.kind == PageItem::Kind::Text && item.text.contains(QLatin1String("{pages}"));
        });
    };
    return asks(pageHeader) || asks(columnHeader) || asks(pageFooter) || asks(summary) ||
           std::any_of(closing.cbegin(), closing.cend(), asks) ||
           std::any_of(details_.cbegin(), details_.cend(), [&](const Detail& d) { return asks(d.band); });
}

int ReportLayout::layOutPages(const std::function<bool(LaidOutPage& page)>& take) const
{
    const int count = asksForPageCount() ? pass(false, 0, {}) : 0;
    return pass(true, count, take);
}

int ReportLayout::pass(bool keep, int pageCount, const std::function<bool(LaidOutPage& page)>& take) const
{
    const double left = margins_.left();
    const double bottom = pageSize_.height() - margins_.bottom() - pageFooter.height();

    LaidOutPage page;
    int made = 0;
    bool going = true;
    double y = 0;
    PageTotals totals;
    const auto put = [&](const Band& band) {
        if (keep)
            place(page, band, left, y);
        y += band.height();
    };
    // The footer goes on, the numbers are filled in and the page is handed on and let go.
    const auto finishPage = [&] {
        ++made;
        if (!keep)
            return;
        if (fillPageFooter) {
            Band footer = pageFooter;
            fillPageFooter(footer, totals);
            place(page, footer, left, bottom);
        } else {
            place(page, pageFooter, left, bottom);
        }
        const QString number = QString::number(made);
        const QString count = QString::number(pageCount);
        for (PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && item.text.contains(QLatin1Char('{')))
                item.text.replace(QLatin1String("{page}"), number).replace(QLatin1String("{pages}"), count);
        going = take(page);
        page = LaidOutPage();
    };
    const auto startPage = [&] {
        totals.onPage.clear();
        y = margins_.top();
        put(pageHeader);
        put(columnHeader);
    };
    startPage();
    const double firstRow = y;
    // A band taller than a whole page is placed anyway rather than looping for ever.
    const auto flow = [&](const Band& band) {
        if (y + band.height() > bottom && y > firstRow) {
            finishPage();
            if (!going)
                return false;
            startPage();
        }
        put(band);
        return true;
    };
    const DetailSink addDetail = [&](const Band& band, const QList<double>& amounts) {
        if (!flow(band))
            return false;
        addTo(totals.running, amounts);
        addTo(totals.onPage, amounts);
        return true;
    };
    for (const Detail& detail : details_)
        if (!addDetail(detail.band, detail.amounts))
            return made;
    if (detailFeed) {
        detailFeed(addDetail);
        if (!going)
            return made;
    }
    // A page holding only the summary carries the same running totals as the one before.
    const Band last = summaryAfterDetails ? summaryAfterDetails() : summary;
    if ((!last.isEmpty() || last.height() > 0) && !flow(last))
        return made;
    for (const Band& band : closing)
        if (!flow(band))
            return made;
    finishPage();
    return made;
}

void StampAcrossPages(LaidOutDocument& document, const QString& text)
{
    if (document.source)
        document = document.whole();
    const double width = document.pageSize.width() * 0.6;
    const double height = 36;
    const QRectF frame((document.pageSize.width() - width) / 2, (document.pageSize.height() - height) / 2,
                       width, height);
    for (LaidOutPage& page : document.pages) {
        PageItem box;
        box.kind = PageItem::Kind::Box;
        box.rect = frame;
        box.penWidth = 1.2;
        page.items.append(box);
        PageItem stamp;
        stamp.rect = frame;
        stamp.text = text;
        stamp.style.pointSize = 60;
        stamp.style.bold = true;
        stamp.style.alignment = Qt::AlignCenter;
        page.items.append(stamp);
    }
}

} // namespace vt
