#pragma once

#include <QColor>
#include <QWidget>

namespace vt {

// The modes a document window shows by a lamp: yellow normal, blue add, green edit.
enum class EditState
{
    Normal,
    Add,
    Edit
};

// A small round lamp in one colour.
class StateLamp : public QWidget
{
    Q_OBJECT

public:
    explicit StateLamp(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void showState(EditState state);

    QSize sizeHint() const override { return {16, 16}; }

    static QColor colorFor(EditState state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

} // namespace vt
