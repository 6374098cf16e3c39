#include "widgets/id_card_button.h"

#include "data/clock.h"
#include "data/dialogs.h"
#include "idcard/pcsc_reader.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QThread>
#include <QVBoxLayout>

namespace vt {

IdCardReadButton::IdCardReadButton(QWidget* parent) : QPushButton(id_card_texts::kReadButton, parent)
{
    setObjectName(QStringLiteral("readIdCard"));
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &IdCardReadButton::startReading);
}

IdCardReadButton::~IdCardReadButton()
{
    if (worker_) {
        // The worker looks at the flag a few times a second; its result has nowhere to go now.
        *cancel_ = true;
        worker_->wait();
        delete worker_;
    }
}

void IdCardReadButton::startReading()
{
    if (worker_)
        return;
    cancel_ = std::make_shared<std::atomic_bool>(false);

    auto* box = new QDialog(window());
    box->setObjectName(QStringLiteral("idCardWaiting"));
    box->setWindowTitle(id_card_texts::kReadButton);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(id_card_texts::kWaiting, box);
    auto* cancel = new QPushButton(QStringLiteral("ยกเลิก"), box);
    cancel->setObjectName(QStringLiteral("cancelIdCard"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(label);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, box, [flag = cancel_] { *flag = true; });
    // Closing the box is a cancel too; the read ends within a moment and says nothing.
    connect(box, &QDialog::rejected, box, [flag = cancel_] { *flag = true; });
    waiting_ = box;
    box->show();

    const std::shared_ptr<std::atomic_bool> flag = cancel_;
    worker_ = QThread::create([this, flag] {
        std::optional<ThaiIdCard> card;
        std::optional<IdCardError> error;
        try {
            card = ReadIdCardFromReader({kWaitMs, [flag] { return flag->load(); }, IdCardPhoto::Read});
        } catch (const IdCardError& failure) {
            error = failure;
        }
        if (*flag && !error)
            error = IdCardError(IdCardError::Kind::Cancelled);
        QMetaObject::invokeMethod(this, [this, card, error] { finished(card, error); }, Qt::QueuedConnection);
    });
    worker_->start();
}

void IdCardReadButton::finished(const std::optional<ThaiIdCard>& card, const std::optional<IdCardError>& error)
{
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    if (waiting_)
        waiting_->close();
    if (error) {
        if (error->kind() != IdCardError::Kind::Cancelled)
            dialogs().warning(error->text());
        return;
    }
    Q_EMIT cardRead(*card);
    for (const QString& warning : card->warnings(Clock::today()))
        dialogs().warning(warning);
}

IdCardPhotoLabel::IdCardPhotoLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("idCardPhoto"));
    setFixedSize(69, 84);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setToolTip(QStringLiteral("รูปจากบัตรประชาชน"));
}

void IdCardPhotoLabel::setPhoto(const QByteArray& jpeg)
{
    photo_ = jpeg;
    QPixmap picture;
    if (jpeg.isEmpty() || !picture.loadFromData(jpeg, "JPG")) {
        clear();
        return;
    }
    setPixmap(picture.scaled(size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace vt
