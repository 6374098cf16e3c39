#pragma once

#include "trading/vehicle_queries.h"

#include <QWidget>

class QLabel;

namespace vt {

// Three round lamps, red, yellow and green, one of them lit, with the status text beside them.
class StatusLamps : public QWidget
{
    Q_OBJECT

public:
    // `idleText` is shown while no vehicle is shown.
    explicit StatusLamps(const QString& idleText, QWidget* parent = nullptr);

    void showStatus(ExpiryStatus status, const QString& text);
    // Idle text, every lamp dim.
    void clear();

    QString text() const;
    // 0 red, 1 yellow, 2 green; -1 when none is lit.
    int litLamp() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString idleText_;
    QLabel* label_;
    int lit_ = -1;
};

} // namespace vt
