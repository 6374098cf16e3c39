#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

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
    QList<LaidOutPage> pages;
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
