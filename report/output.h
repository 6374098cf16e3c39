#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace vt {

// One positioned item of a laid-out page, in millimetres from the page's top left corner.
struct PageItem
{
    enum class Kind { Text, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
};

struct LaidOutPage
{
    QList<PageItem> items;
};

struct LaidOutDocument
{
    QString title;
    QList<LaidOutPage> pages;
};

enum class OutputMode { Preview, Print, Pdf };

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
