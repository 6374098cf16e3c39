#include "report/calibration_page.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

PageItem line(QPointF from, QPointF to, double penWidth)
{
    PageItem item;
    item.kind = PageItem::Kind::Line;
    item.rect = QRectF(from, to);
    item.penWidth = penWidth;
    return item;
}

PageItem text(const QRectF& rect, const QString& value, double pointSize, Qt::Alignment alignment)
{
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = value;
    item.style.pointSize = pointSize;
    item.style.alignment = alignment;
    return item;
}

} // namespace

LaidOutDocument LayOutCalibrationPage(const LaidOutDocument& form)
{
    LaidOutDocument page;
    page.title = calibration_texts::kTitle + QLatin1Char(' ') + form.title;
    page.pageSize = form.pageSize;
    page.paper = form.paper;
    LaidOutPage grid;
    const double width = form.pageSize.width(), height = form.pageSize.height();
    // Hairlines every millimetre; the fives and tens stand out so that a distance is read at a glance.
    const auto pen = [](int mm) { return mm % 10 == 0 ? 0.25 : mm % 5 == 0 ? 0.12 : 0.03; };
    for (int x = 0; x <= int(std::floor(width)); ++x)
        grid.items.append(line({double(x), 0}, {double(x), height}, pen(x)));
    for (int y = 0; y <= int(std::floor(height)); ++y)
        grid.items.append(line({0, double(y)}, {width, double(y)}, pen(y)));
    // The distances from the paper's edges, along a row and a column clear of the printer's band.
    for (int x = 10; x < width - 5; x += 10)
        grid.items.append(text(QRectF(x - 5, 6, 10, 3), QString::number(x), 6, Qt::AlignCenter));
    for (int y = 20; y < height - 5; y += 10)
        grid.items.append(text(QRectF(6, y - 1.5, 8, 3), QString::number(y), 6, Qt::AlignCenter));
    grid.items.append(text(QRectF(20, height - 11, width - 40, 4), page.title, 8, Qt::AlignCenter));
    if (form.pageCount() > 0)
        for (const PageItem& item : form.page(0).items) {
            if (item.kind != PageItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            PageItem box;
            box.kind = PageItem::Kind::Box;
            box.rect = item.rect;
            box.penWidth = 0.3;
            grid.items.append(box);
            PageItem inside = item;
            inside.style.pointSize = std::min(item.style.pointSize, 7.0);
            inside.style.bold = false;
            grid.items.append(inside);
        }
    page.pages.append(grid);
    return page;
}

} // namespace vt
