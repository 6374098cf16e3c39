#pragma once

#include "report/output.h"

#include <QMarginsF>
#include <functional>

namespace vt {

// A horizontal strip of a report: items placed relative to the band's top left corner, in mm.
class Band
{
public:
    explicit Band(double height = 0) : height_(height) {}

    double height() const { return height_; }
    void setHeight(double height) { height_ = height; }
    const QList<PageItem>& items() const { return items_; }
    bool isEmpty() const { return items_.isEmpty(); }

    Band& text(double x, double y, double width, double height, const QString& text, TextStyle style = {});
    Band& line(double x1, double y1, double x2, double y2, double penWidth = 0.2);
    Band& box(double x, double y, double width, double height, double penWidth = 0.2);
    Band& picture(double x, double y, double width, double height, const QImage& image);
    // Every item of `other`, moved by (x, y).
    Band& add(const Band& other, double x = 0, double y = 0);

private:
    double height_;
    QList<PageItem> items_;
};

// What a page footer may show besides the page number: sums of the amounts its details carry.
struct PageTotals
{
    // From the first page to the end of this one.
    QList<double> running;
    // Of this page alone.
    QList<double> onPage;
};

// Page-header, column-header and page-footer bands repeat on every page; detail bands flow down
// the pages and break to a new page when the next one does not fit; the summary follows the last
// detail. "{page}" and "{pages}" in any text become the page number and the page count.
// Pages are laid out one at a time: a finished page is handed on before the next is begun, and the
// details may be made as they are needed (detailFeed), so a long report holds one page at a time.
class ReportLayout
{
public:
    ReportLayout(const QString& title, const QSizeF& pageSize, const QMarginsF& margins);

    Band pageHeader;
    Band columnHeader;
    Band pageFooter;
    Band summary;
    // Bands after the summary (a chart), each starting a new page when it does not fit.
    QList<Band> closing;
    // `amounts` are what the band adds to its page's totals; bands without them add nothing.
    void addDetail(const Band& band, const QList<double>& amounts = {});
    // Hands on one detail band; returns false to stop (the page taker stopped).
    using DetailSink = std::function<bool(const Band& band, const QList<double>& amounts)>;
    // When set, the details after those added: made anew on every pass over the pages and handed
    // to the sink in order, so that none is kept.
    std::function<void(const DetailSink& add)> detailFeed;
    // When set, makes the summary once the details have been handed on (from their sums), in place
    // of `summary`.
    std::function<Band()> summaryAfterDetails;
    // Adds to each page's copy of the page footer what depends on the page's totals; the footer
    // keeps pageFooter's height.
    std::function<void(Band& footer, const PageTotals& totals)> fillPageFooter;

    // The printable width between the margins.
    double contentWidth() const { return pageSize_.width() - margins_.left() - margins_.right(); }

    // Every page at once, for short documents.
    LaidOutDocument layout() const;
    // Lays out the pages one at a time, handing each finished page to `take` and keeping none;
    // stops early when `take` returns false. Returns the number of pages made. A page count the
    // texts ask for is found by a first pass that places nothing.
    int layOutPages(const std::function<bool(LaidOutPage& page)>& take) const;

private:
    // One pass over the document: with `keep` false, only the page breaks are worked out.
    int pass(bool keep, int pageCount, const std::function<bool(LaidOutPage& page)>& take) const;
    bool asksForPageCount() const;

    QString title_;
    QSizeF pageSize_;
    QMarginsF margins_;
    struct Detail
    {
        Band band;
        QList<double> amounts;
    };
    QList<Detail> details_;
};

// Writes `text` large across the middle of every page, framed, over what the page shows: a
// document printed as cancelled. A document made by a source is laid out whole first.
void StampAcrossPages(LaidOutDocument& document, const QString& text);

namespace paper {
inline const QSizeF kLetter(215.9, 279.4);
inline const QSizeF kHalfLetter(215.9, 139.7);
inline const QSizeF kA4(210.0, 297.0);
} // namespace paper

} // namespace vt
