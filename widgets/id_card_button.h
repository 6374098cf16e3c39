#pragma once

#include "idcard/thai_id_card.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <memory>

class QDialog;
class QThread;

namespace vt {

// "อ่านบัตรประชาชน": waits for a card on a worker thread while a small box offers a cancel, so the
// window stays alive. The card comes back whole through cardRead, after which its warnings
// (expired, bad check digit) are shown; a card that could not be read is one Thai message and
// no signal, so a form is never half filled.
class IdCardReadButton : public QPushButton
{
    Q_OBJECT

public:
    explicit IdCardReadButton(QWidget* parent = nullptr);
    ~IdCardReadButton() override;

    // How long the box waits for a card before it says there is none.
    static constexpr int kWaitMs = 30000;
    bool reading() const { return worker_ != nullptr; }

Q_SIGNALS:
    void cardRead(const vt::ThaiIdCard& card);

private:
    void startReading();
    void finished(const std::optional<ThaiIdCard>& card, const std::optional<IdCardError>& error);

    QThread* worker_ = nullptr;
    std::shared_ptr<std::atomic_bool> cancel_;
    QPointer<QDialog> waiting_;
};

// The card's photo, small, beside the fields it filled; empty when there is none.
class IdCardPhotoLabel : public QLabel
{
    Q_OBJECT

public:
    explicit IdCardPhotoLabel(QWidget* parent = nullptr);
    void setPhoto(const QByteArray& jpeg);
    const QByteArray& photo() const { return photo_; }

private:
    QByteArray photo_;
};

} // namespace vt
