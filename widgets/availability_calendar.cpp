#include "widgets/availability_calendar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vt {

namespace {

const QStringList kWeekdays = {QStringLiteral("จ."),  QStringLiteral("อ."), QStringLiteral("พ."),
                               QStringLiteral("พฤ."), QStringLiteral("ศ."), QStringLiteral("ส."),
                               QStringLiteral("อา.")};

// The mode lamps' colours: a rental is a record in use (green), a booking one being added (blue),
// a repair one at rest in the workshop (yellow); a car not back in time is red.
QColor barColour(const CalendarBar& bar)
{
    if (bar.late)
        return QColor(0xd9, 0x2b, 0x2b);
    switch (bar.kind) {
    case CalendarBar::Kind::Rental:
        return QColor(0x1f, 0xb0, 0x3a);
    case CalendarBar::Kind::Booking:
        return QColor(0x1e, 0x6f, 0xe8);
    case CalendarBar::Kind::Repair:
        break;
    }
    return QColor(0xf2, 0xc6, 0x1b);
}

} // namespace

AvailabilityModel::AvailabilityModel(QObject* parent) : QAbstractTableModel(parent) {}

void AvailabilityModel::setPeriod(const QDate& first, int days)
{
    beginResetModel();
    first_ = first;
    days_ = std::max(0, days);
    endResetModel();
}

void AvailabilityModel::setVehicles(QList<CalendarVehicle> vehicles)
{
    beginResetModel();
    vehicles_ = std::move(vehicles);
    endResetModel();
}

int AvailabilityModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(vehicles_.size());
}

int AvailabilityModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : days_;
}

QVariant AvailabilityModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const CalendarVehicle& vehicle = vehicles_.at(index.row());
    if (role == BarsRole)
        return index.column() == 0 ? QVariant::fromValue(vehicle.bars) : QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // What holds the vehicle that day, for a reader of the model that does not draw bars.
        const QDateTime dayStart = first_.addDays(index.column()).startOfDay();
        const QDateTime dayEnd = dayStart.addDays(1);
        QStringList labels;
        for (const CalendarBar& bar : vehicle.bars)
            if (bar.begin < dayEnd && dayStart < bar.end)
                labels.append(bar.label);
        return labels.join(QStringLiteral(", "));
    }
    return {};
}

QVariant AvailabilityModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < vehicles_.size()
                   ? QVariant(vehicles_.at(section).code + QLatin1Char(' ') + vehicles_.at(section).name)
                   : QVariant();
    const QDate day = first_.addDays(section);
    return QStringLiteral("%1 %2").arg(kWeekdays.at(day.dayOfWeek() - 1)).arg(day.day());
}

AvailabilityView::AvailabilityView(QWidget* parent) : QAbstractItemView(parent)
{
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    viewport()->setMouseTracking(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
}

void AvailabilityView::setModel(QAbstractItemModel* model)
{
    QAbstractItemView::setModel(model);
    updateGeometries();
}

AvailabilityModel* AvailabilityView::calendar() const
{
    return qobject_cast<AvailabilityModel*>(model());
}

void AvailabilityView::setDayWidth(int pixels)
{
    dayWidth_ = std::max(8, pixels);
    updateGeometries();
    viewport()->update();
}

void AvailabilityView::setNow(const QDateTime& now)
{
    now_ = now;
    viewport()->update();
}

int AvailabilityView::xOf(const QDateTime& moment) const
{
    const AvailabilityModel* m = calendar();
    if (!m)
        return 0;
    const qint64 seconds = m->firstDay().startOfDay().secsTo(moment);
    return int(seconds * dayWidth_ / 86400);
}

int AvailabilityView::rowAtY(int y) const
{
    if (y < headerHeight_ || !model())
        return -1;
    const int row = (y - headerHeight_ + verticalOffset()) / rowHeight_;
    return row < model()->rowCount() ? row : -1;
}

QRect AvailabilityView::barRect(int row, const CalendarBar& bar) const
{
    const int left = nameWidth_ + xOf(bar.begin) - horizontalOffset();
    const int right = nameWidth_ + xOf(bar.end) - horizontalOffset();
    const int top = headerHeight_ + row * rowHeight_ - verticalOffset();
    return QRect(QPoint(left, top + 3), QPoint(std::max(left + 2, right) - 1, top + rowHeight_ - 4));
}

std::optional<CalendarBar> AvailabilityView::barAt(const QPoint& point, int* row) const
{
    const int r = rowAtY(point.y());
    if (r < 0 || point.x() < nameWidth_)
        return std::nullopt;
    const auto bars = calendar()->vehicle(r).bars;
    for (auto it = bars.crbegin(); it != bars.crend(); ++it)
        if (barRect(r, *it).contains(point)) {
            if (row)
                *row = r;
            return *it;
        }
    return std::nullopt;
}

QRect AvailabilityView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return QRect(nameWidth_ + index.column() * dayWidth_ - horizontalOffset(),
                 headerHeight_ + index.row() * rowHeight_ - verticalOffset(), dayWidth_, rowHeight_);
}

void AvailabilityView::scrollTo(const QModelIndex& index, ScrollHint)
{
    const QRect rect = visualRect(index);
    if (rect.top() < headerHeight_)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top() - headerHeight_);
    else if (rect.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() - viewport()->height());
    if (rect.left() < nameWidth_)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.left() - nameWidth_);
    else if (rect.right() > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.right() - viewport()->width());
    viewport()->update();
}

QModelIndex AvailabilityView::indexAt(const QPoint& point) const
{
    const int row = rowAtY(point.y());
    if (row < 0 || point.x() < nameWidth_ || !calendar())
        return {};
    const int column = (point.x() - nameWidth_ + horizontalOffset()) / dayWidth_;
    return column < calendar()->days() ? model()->index(row, column) : QModelIndex();
}

QModelIndex AvailabilityView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return model() && model()->rowCount() > 0 && model()->columnCount() > 0 ? model()->index(0, 0)
                                                                                : QModelIndex();
    int row = current.row();
    int column = current.column();
    switch (action) {
    case MoveUp:
        --row;
        break;
    case MoveDown:
        ++row;
        break;
    case MoveLeft:
        --column;
        break;
    case MoveRight:
        ++column;
        break;
    default:
        break;
    }
    row = std::clamp(row, 0, model()->rowCount() - 1);
    column = std::clamp(column, 0, model()->columnCount() - 1);
    return model()->index(row, column);
}

int AvailabilityView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int AvailabilityView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool AvailabilityView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void AvailabilityView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QModelIndex index = indexAt(rect.topLeft());
    if (index.isValid())
        selectionModel()->select(index, command);
}

QRegion AvailabilityView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QModelIndex& index : selection.indexes())
        region += visualRect(index);
    return region;
}

void AvailabilityView::updateGeometries()
{
    const int rows = model() ? model()->rowCount() : 0;
    const int days = calendar() ? calendar()->days() : 0;
    const int contentWidth = days * dayWidth_;
    const int contentHeight = rows * rowHeight_;
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - (viewport()->width() - nameWidth_)));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - nameWidth_));
    horizontalScrollBar()->setSingleStep(dayWidth_);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - (viewport()->height() - headerHeight_)));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height() - headerHeight_));
    verticalScrollBar()->setSingleStep(rowHeight_);
    QAbstractItemView::updateGeometries();
}

void AvailabilityView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.fillRect(area, palette().base());
    const AvailabilityModel* m = calendar();
    if (!m)
        return;
    const int rows = m->rowCount();
    const int firstRow = std::max(0, verticalOffset() / rowHeight_);
    const int lastRow = std::min(rows - 1, (verticalOffset() + area.height() - headerHeight_) / rowHeight_);
    const int firstDay = std::max(0, horizontalOffset() / dayWidth_);
    const int lastDay = std::min(m->days() - 1, (horizontalOffset() + area.width() - nameWidth_) / dayWidth_);
    const QDate today = now_.isValid() ? now_.date() : QDate();

    // Day columns: weekends shaded, a line between days.
    painter.save();
    painter.setClipRect(
        QRect(nameWidth_, headerHeight_, area.width() - nameWidth_, area.height() - headerHeight_));
    for (int day = firstDay; day <= lastDay; ++day) {
        const int x = nameWidth_ + day * dayWidth_ - horizontalOffset();
        const QDate date = m->firstDay().addDays(day);
        if (date.dayOfWeek() >= 6)
            painter.fillRect(QRect(x, headerHeight_, dayWidth_, area.height()), QColor(0xf3, 0xf3, 0xf3));
        painter.setPen(QColor(0xdd, 0xdd, 0xdd));
        painter.drawLine(x, headerHeight_, x, area.height());
    }
    // Rows and their bars.
    const QFontMetrics metrics(font());
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = headerHeight_ + (row + 1) * rowHeight_ - verticalOffset();
        painter.setPen(QColor(0xe6, 0xe6, 0xe6));
        painter.drawLine(nameWidth_, y - 1, area.width(), y - 1);
        for (const CalendarBar& bar : m->vehicle(row).bars) {
            const QRect rect = barRect(row, bar).intersected(area.adjusted(nameWidth_, 0, 0, 0));
            if (rect.isEmpty())
                continue;
            const QColor colour = barColour(bar);
            painter.fillRect(rect, colour);
            painter.setPen(colour.darker(130));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            if (rect.width() > 16) {
                painter.setPen(bar.kind == CalendarBar::Kind::Repair ? Qt::black : Qt::white);
                painter.drawText(rect.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                 metrics.elidedText(bar.label, Qt::ElideRight, rect.width() - 5));
            }
        }
    }
    // The booking being dragged, where it would land.
    if (drag_ && drag_->moving) {
        const QRect from = barRect(drag_->row, drag_->bar);
        const QRect ghost = from.translated(drag_->at - drag_->start);
        painter.setPen(QPen(barColour(drag_->bar), 2, Qt::DashLine));
        painter.drawRect(ghost);
    }
    if (now_.isValid()) {
        const int x = nameWidth_ + xOf(now_) - horizontalOffset();
        painter.setPen(QPen(QColor(0xd9, 0x2b, 0x2b), 2));
        painter.drawLine(x, headerHeight_, x, area.height());
    }
    painter.restore();

    // Day heads along the top, vehicle names down the side; both stay put while the rest scrolls.
    painter.fillRect(QRect(0, 0, area.width(), headerHeight_), palette().button());
    painter.setPen(palette().buttonText().color());
    painter.save();
    painter.setClipRect(QRect(nameWidth_, 0, area.width() - nameWidth_, headerHeight_));
    for (int day = firstDay; day <= lastDay; ++day) {
        const QRect cell(nameWidth_ + day * dayWidth_ - horizontalOffset(), 0, dayWidth_, headerHeight_);
        const QDate date = m->firstDay().addDays(day);
        if (date == today)
            painter.fillRect(cell, QColor(0xff, 0xe0, 0xe0));
        painter.setPen(palette().buttonText().color());
        painter.drawText(cell, Qt::AlignCenter,
                         kWeekdays.at(date.dayOfWeek() - 1) + QLatin1Char('\n') +
                             QString::number(date.day()));
        painter.setPen(palette().mid().color());
        painter.drawLine(cell.left(), 0, cell.left(), headerHeight_);
    }
    painter.restore();
    painter.fillRect(QRect(0, headerHeight_, nameWidth_, area.height() - headerHeight_), palette().window());
    painter.save();
    painter.setClipRect(QRect(0, headerHeight_, nameWidth_, area.height() - headerHeight_));
    for (int row = firstRow; row <= lastRow; ++row) {
        const QRect cell(4, headerHeight_ + row * rowHeight_ - verticalOffset(), nameWidth_ - 8, rowHeight_);
        const CalendarVehicle& vehicle = m->vehicle(row);
        painter.setPen(palette().windowText().color());
        painter.drawText(
            cell, Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(vehicle.code + QLatin1Char(' ') + vehicle.name, Qt::ElideRight, cell.width()));
    }
    painter.restore();
    painter.setPen(palette().mid().color());
    painter.drawLine(nameWidth_ - 1, 0, nameWidth_ - 1, area.height());
    painter.drawLine(0, headerHeight_ - 1, area.width(), headerHeight_ - 1);
}

void AvailabilityView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const std::optional<CalendarBar> bar = barAt(event->position().toPoint())) {
        drag_.reset();
        Q_EMIT barActivated(*bar);
        return;
    }
    QAbstractItemView::mouseDoubleClickEvent(event);
}

void AvailabilityView::mousePressEvent(QMouseEvent* event)
{
    int row = -1;
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        if (const std::optional<CalendarBar> bar = barAt(point, &row);
            bar && bar->kind == CalendarBar::Kind::Booking) {
            drag_ = Drag{*bar, row, point, point, false};
            return;
        }
    QAbstractItemView::mousePressEvent(event);
}

void AvailabilityView::mouseMoveEvent(QMouseEvent* event)
{
    if (!drag_) {
        QAbstractItemView::mouseMoveEvent(event);
        return;
    }
    drag_->at = event->position().toPoint();
    drag_->moving = drag_->moving || (drag_->at - drag_->start).manhattanLength() > 4;
    viewport()->update();
}

void AvailabilityView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag_) {
        QAbstractItemView::mouseReleaseEvent(event);
        return;
    }
    const Drag done = *drag_;
    drag_.reset();
    viewport()->update();
    if (!done.moving)
        return;
    const QPoint delta = event->position().toPoint() - done.start;
    const int days = int(std::lround(double(delta.x()) / dayWidth_));
    int row = rowAtY(event->position().toPoint().y());
    if (row < 0)
        row = done.row;
    if (days != 0 || row != done.row)
        Q_EMIT bookingDropped(done.bar, row, days);
}

} // namespace vt
