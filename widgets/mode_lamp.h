#pragma once

#include <QColor>
#include <QWidget>

namespace vt {

// The three modes of every record window: browsing, adding a record, editing the shown one.
enum class EditMode
{
    Normal,
    Add,
    Edit
};
// "normal", "add", "edit": the names the lot's staff know from the lamp's tip.
QString EditModeText(EditMode mode);

// A small round lamp in one colour.
class Lamp : public QWidget
{
    Q_OBJECT

public:
    explicit Lamp(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// The lamp of a record window's mode: yellow browsing, blue adding, green editing.
class ModeLamp : public Lamp
{
    Q_OBJECT

public:
    explicit ModeLamp(QWidget* parent = nullptr);

    void setMode(EditMode mode);
    EditMode mode() const { return mode_; }

    static QColor colorFor(EditMode mode);

private:
    EditMode mode_ = EditMode::Normal;
};

} // namespace vt
