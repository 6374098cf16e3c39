#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace vt {

struct TextStyle
{
    double pointSize = 10;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A text longer than its field wraps at word boundaries onto further lines within the field,
    // and is set smaller until it fits; otherwise it is cut at the field's edge.
    bool wrap = false;
    // A figure must be read whole: on one line, it is set smaller until it fits its field's width
    // (down to half its size) instead of losing its first digits at the edge.
    bool whole = false;
};

// Counts the page items alive in the process, so a test can tell that writing a long document
// keeps one page's items at a time rather than the whole document's.
class LiveItemCount
{
public:
    LiveItemCount() { ++live_; }
    LiveItemCount(const LiveItemCount&) { ++live_; }
    LiveItemCount& operator=(const LiveItemCount&) = default;
    ~LiveItemCount() { --live_; }
    static qsizetype live() { return live_; }

private:
    static inline std::atomic<qsizetype> live_ = 0;
};

// One positioned item of a laid-out page, in millimetres from the paper's top left corner.
struct PageItem
{
    enum class Kind
    {
        Text,
        Line,
        Box,
        Picture
    };
    Kind kind = Kind::Text;
    QRectF rect; // for a line: from top-left to bottom-right
    QString text;
    TextStyle style;
    double penWidth = 0.2; // millimetres
    QImage picture;
    LiveItemCount counted = {};
};

struct LaidOutPage
{
    QList<PageItem> items;

    // The texts of the page in reading order (top to bottom, then left to right), for tests and
    // for anyone who wants to know what a page says.
    QStringList texts() const;
    // The first text item whose text is exactly `text`, or nullptr.
    const PageItem* find(const QString& text) const;
};

// Makes a long document's pages one at a time, each when its turn comes, and keeps none of them:
// so printing it takes the same memory whatever its page count.
class PageSource
{
public:
    virtual ~PageSource() = default;
    // Hands the pages in order to `take`, each released once taken; stops early when `take`
    // returns false. Returns how many pages were made.
    virtual int makePages(const std::function<bool(LaidOutPage& page)>& take) const = 0;
};

// The kind of paper a document is printed on; each kind may go to a printer of its own.
enum class PaperKind
{
    SalesDocument,
    Receipt,
    RentalForm,
    RepairSheet,
    Bill,
    Report
};

struct LaidOutDocument
{
    QString title;
    QString number;  // the document's number, when it is one document; part of a suggested file name
    QSizeF pageSize; // millimetres
    // The pages, laid out whole; empty when a source makes them.
    QList<LaidOutPage> pages;
    // Makes the pages one at a time instead (a long report).
    std::shared_ptr<const PageSource> source;

    // Every page in order, made as it comes when the document has a source; stops early when
    // `take` returns false.
    void forEachPage(const std::function<bool(const LaidOutPage& page)>& take) const;
    // Counting a source's pages lays them all out once, keeping none.
    int pageCount() const;
    // The page at `index` (from 0), or an empty page; a source makes the pages before it again.
    LaidOutPage page(int index) const;
    // The document with every page in `pages`: for tests and other readers of small documents.
    LaidOutDocument whole() const;
    PaperKind paper = PaperKind::Report;
};

enum class OutputMode
{
    Preview,
    Print,
    Pdf
};

// Where finished documents go: a preview, the printer or a PDF file. Tests install their own to
// capture the pages.
class Output
{
public:
    virtual ~Output() = default;
    virtual void deliver(const LaidOutDocument& document, OutputMode mode, const QString& pdfPath) = 0;
};

Output& output();
void setOutput(Output* implementation);

} // namespace vt
