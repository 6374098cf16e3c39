#pragma once

#include <QDialog>

class QLabel;

namespace vt {

// The product name and version; the picture in the corner closes it.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_ = nullptr;
    QLabel* link_ = nullptr;
    QLabel* picture_ = nullptr;
};

namespace about_texts {
inline const QString kCaption = QStringLiteral("Zoredavod");
inline const QString kProduct = QStringLiteral("Vanta Tiltra");
inline const QString kPurpose = QStringLiteral("โปรแกรมบริหารเต็นท์ขายรถและให้เช่า");
inline const QString kVersion = QStringLiteral("VER 3.0");
inline const QString kCloseHint = QStringLiteral("เลิก... ครับ");
} // namespace about_texts

} // namespace vt
