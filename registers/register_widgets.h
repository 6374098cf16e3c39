#pragma once

#include <QLabel>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace vt {

// The three window modes, kept as the texts the lot's staff know from the lamps.
enum class RegisterMode
{
    Normal,
    Add,
    Edit
};
QString modeText(RegisterMode mode);

// The coloured lamp that shows the mode: yellow browsing, blue adding, green editing.
class ModeLamp : public QLabel
{
    Q_OBJECT

public:
    explicit ModeLamp(QWidget* parent = nullptr);
    void setMode(RegisterMode mode);
};

// First, previous, next and last record.
class RecordNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit RecordNavigator(QWidget* parent = nullptr);

Q_SIGNALS:
    void first();
    void prior();
    void next();
    void last();
};

// A toolbar button with its caption ("&" marks the Alt letter) and the name tests find it by.
QPushButton* makeButton(const QString& caption, const QString& objectName, QWidget* parent);

// Closes a child window together with the frame the main window put around it.
void closeChildWindow(QWidget* window);

} // namespace vt
