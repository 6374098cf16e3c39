#pragma once

#include "data/calendar_bars.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QDate>
#include <optional>

namespace vt {

// Vehicles down, days across: one row per vehicle, one column per day of the period shown. The
// bars of a row are held whole (a rental of a week is one bar, not seven cells) and handed to the
// view through BarsRole on the row's first cell.
class AvailabilityModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        BarsRole = Qt::UserRole + 1 // QList<CalendarBar> on column 0
    };

    explicit AvailabilityModel(QObject* parent = nullptr);

    void setPeriod(const QDate& first, int days);
    void setVehicles(QList<CalendarVehicle> vehicles);
    const QDate& firstDay() const { return first_; }
    int days() const { return days_; }
    const CalendarVehicle& vehicle(int row) const { return vehicles_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QDate first_;
    int days_ = 0;
    QList<CalendarVehicle> vehicles_;
};

// Draws the model's bars across the days in the lamp colours (rentals green, bookings blue,
// repairs yellow, late rentals red) with a line at the present moment. Only the rows in sight are
// drawn, so a long fleet costs what a screenful does. A double click on a bar activates it; a
// booking dragged to another row or day asks to be moved there (the owner decides).
class AvailabilityView : public QAbstractItemView
{
    Q_OBJECT

public:
    explicit AvailabilityView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setDayWidth(int pixels);
    int dayWidth() const { return dayWidth_; }
    // The moment the present line stands at; invalid for none.
    void setNow(const QDateTime& now);
    // The bar under a point of the viewport, if any.
    std::optional<CalendarBar> barAt(const QPoint& point, int* row = nullptr) const;
    // Where a bar is drawn in the viewport, for tests to press on.
    QRect barRect(int row, const CalendarBar& bar) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

Q_SIGNALS:
    void barActivated(const vt::CalendarBar& bar);
    // A booking dropped on `row`, moved by whole `days` (negative: earlier).
    void bookingDropped(const vt::CalendarBar& bar, int row, int days);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AvailabilityModel* calendar() const;
    int xOf(const QDateTime& moment) const; // content x, before scrolling
    int rowAtY(int y) const;

    int dayWidth_ = 36;
    int rowHeight_ = 22;
    int nameWidth_ = 180;
    int headerHeight_ = 34;
    QDateTime now_;
    struct Drag
    {
        CalendarBar bar;
        int row = 0;
        QPoint start;
        QPoint at;
        bool moving = false;
    };
    std::optional<Drag> drag_;
};

} // namespace vt

Q_DECLARE_METATYPE(vt::CalendarBar)
