#include "report/output.h"

#include <QtGlobal>
#include <algorithm>

namespace vt {

namespace {
Output* installed = nullptr;

QList<const PageItem*> textsInReadingOrder(const QList<PageItem>& items)
{
    QList<const PageItem*> texts;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            texts.append(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        // Items whose tops are within half a millimetre share a row.
        if (qAbs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return texts;
}
} // namespace

QStringList LaidOutPage::texts() const
{
    QStringList result;
    for (const PageItem* item : textsInReadingOrder(items))
        result.append(item->text);
    return result;
}

const PageItem* LaidOutPage::find(const QString& text) const
{
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

void LaidOutDocument::forEachPage(const std::function<bool(const LaidOutPage& page)>& take) const
{
    if (source) {
        source->makePages([&take](LaidOutPage& page) { return take(page); });
        return;
    }
    for (const LaidOutPage& page : pages)
        if (!take(page))
            return;
}

int LaidOutDocument::pageCount() const
{
    return source ? source->makePages([](LaidOutPage&) { return true; }) : int(pages.size());
}

LaidOutPage LaidOutDocument::page(int index) const
{
    if (!source)
        return pages.value(index);
    LaidOutPage found;
    int at = 0;
    source->makePages([&](LaidOutPage& page) {
        if (at++ < index)
            return true;
        found = std::move(page);
        return false;
    });
    return found;
}

LaidOutDocument LaidOutDocument::whole() const
{
    LaidOutDocument document = *this;
    if (!source)
        return document;
    document.source.reset();
    source->makePages([&document](LaidOutPage& page) {
        document.pages.append(std::move(page));
        return true;
    });
    return document;
}

Output& output()
{
    Q_ASSERT_X(installed, "vt::output", "no Output implementation installed");
    return *installed;
}

void setOutput(Output* implementation)
{
    installed = implementation;
}

} // namespace vt
