#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vt {

// The company's logo as the documents print it (a square), and the button that takes another one
// from a file into the data folder. The settings window and the set-up guide both show this one.
class LogoChooser : public QWidget
{
    Q_OBJECT

public:
    explicit LogoChooser(QWidget* parent = nullptr);

    // Shows the data folder's logo; returns the refusal (the file missing or unreadable), or empty.
    QString showLogo(const QString& dataFolder);
    void setEditable(bool editable);
    const QImage& logo() const { return logo_; }
    QLabel* picture() const { return picture_; }
    QPushButton* chooseButton() const { return choose_; }

Q_SIGNALS:
    // A new logo was written into the data folder.
    void chosen();

private:
    void choose();
    void display();

    QString dataFolder_;
    QImage logo_;
    QLabel* picture_;
    QPushButton* choose_;
};

} // namespace vt
