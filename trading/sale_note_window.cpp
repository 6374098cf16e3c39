#include "trading/sale_note_window.h"

#include "billing/sale_note_print.h"
#include "data/clock.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/process_state.h"
#include "data/tovifunc.h"
#include "widgets/date_field.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

namespace {

const QString kMask = QStringLiteral("##,###,##0.00");

QLineEdit* field(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    if (readOnly)
        edit->setAlignment(Qt::AlignRight);
    return edit;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

namespace texts {
const QString kTitle = QStringLiteral("ใบลดหนี้ / ใบเพิ่มหนี้");
const QString kNoInvoice = QStringLiteral("ระบุเลขที่ใบกำกับภาษีที่จะออกใบลดหนี้ / ใบเพิ่มหนี้ แล้วกด Enter");
const QString kBadCorrect = QStringLiteral("ข้อมูล มูลค่าที่ถูกต้อง ไม่ถูกต้อง ... ต้องเป็นตัวเลข");
const QString kNoReturn = QStringLiteral("- ไม่มีรับคืนรถ -");
const QString kSaved = QStringLiteral("บันทึก%1 เลขที่ %2 แล้ว");
} // namespace texts

} // namespace

TSaleNote::TSaleNote(QWidget* parent)
    : ChildWindow(parent),
      model_(new GridModel(
          {GridColumn(QStringLiteral("เลขที่"), QStringLiteral("note_no"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                      12),
           GridColumn(QStringLiteral("วันที่"), QStringLiteral("note_date"), {},
                      Qt::AlignLeft | Qt::AlignVCenter, 10),
           GridColumn(QStringLiteral("ประเภท"), QStringLiteral("note_kind"), {}, Qt::AlignCenter, 6),
           GridColumn(QStringLiteral("อ้างถึงใบกำกับภาษี"), QStringLiteral("inv_no"), {},
                      Qt::AlignLeft | Qt::AlignVCenter, 12),
           GridColumn(QStringLiteral("ชื่อลูกค้า"), QStringLiteral("cust_name"), {},
                      Qt::AlignLeft | Qt::AlignVCenter, 28),
           GridColumn(QStringLiteral("ผลต่าง"), QStringLiteral("diff_value"), kMask,
                      Qt::AlignRight | Qt::AlignVCenter, 13),
           GridColumn(QStringLiteral("ภาษี"), QStringLiteral("diff_tax"), kMask,
                      Qt::AlignRight | Qt::AlignVCenter, 12),
           GridColumn(QStringLiteral("รวม"), QStringLiteral("diff_total"), kMask,
                      Qt::AlignRight | Qt::AlignVCenter, 13)},
          this))
{
    setObjectName(QStringLiteral("TSaleNote"));
    setWindowTitle(texts::kTitle);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("kind"));
    kind_->addItems({NoteTitle(NoteKind::Credit), NoteTitle(NoteKind::Debit)});
    invoiceNumber_ = field(this, "invoice");
    invoiceNumber_->setMaxLength(kDocumentNumberLength);
    invoiceNumber_->setPlaceholderText(texts::kNoInvoice);
    invoiceInfo_ = new QLabel(this);
    invoiceInfo_->setObjectName(QStringLiteral("invoiceInfo"));
    date_ = new DateField(QStringLiteral("วันที่"), this);
    date_->setObjectName(QStringLiteral("date"));
    reason_ = new QComboBox(this);
    reason_->setObjectName(QStringLiteral("reason"));
    reasonText_ = field(this, "reasonText");
    reasonText_->setMaxLength(100);
    original_ = field(this, "original", true);
    correct_ = field(this, "correct");
    difference_ = field(this, "difference", true);
    vat_ = field(this, "vat", true);
    total_ = field(this, "total", true);
    returned_ = new QComboBox(this);
    returned_->setObjectName(QStringLiteral("returned"));
    save_ = button(this, QStringLiteral("บันทึก"), "save");
    print_ = button(this, QStringLiteral("พิมพ์"), "print");
    new_ = button(this, QStringLiteral("ใหม่"), "newNote");
    auto* close = button(this, QStringLiteral("เลิก"), "close");
    find_ = field(this, "find");
    find_->setPlaceholderText(QStringLiteral("ค้นหา เลขที่ / เลขที่ใบกำกับภาษี / ชื่อลูกค้า แล้วกด Enter"));
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("notes"));
    SetUpGrid(*list_, *model_);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ประเภท"), kind_);
    form->addRow(QStringLiteral("อ้างถึงใบกำกับภาษีเลขที่"), invoiceNumber_);
    form->addRow(QString(), invoiceInfo_);
    form->addRow(QStringLiteral("วันที่"), date_);
    form->addRow(QStringLiteral("เหตุที่ออก"), reason_);
    form->addRow(QStringLiteral("รายละเอียดเหตุ"), reasonText_);
    form->addRow(QStringLiteral("มูลค่าเดิม (ก่อนภาษี)"), original_);
    form->addRow(QStringLiteral("มูลค่าที่ถูกต้อง"), correct_);
    form->addRow(QStringLiteral("ผลต่าง"), difference_);
    form->addRow(QStringLiteral("ภาษีมูลค่าเพิ่ม"), vat_);
    form->addRow(QStringLiteral("รวมเป็นเงิน"), total_);
    form->addRow(QStringLiteral("รับคืนรถ"), returned_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {new_, save_, print_, close})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(find_);
    layout->addWidget(list_, 1);

    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
        fillReasons();
        showAmounts();
    });
    connect(invoiceNumber_, &QLineEdit::returnPressed, this, [this] { runCommand([&] { loadInvoice(); }); });
    connect(correct_, &QLineEdit::textChanged, this, [this] { showAmounts(); });
    connect(save_, &QPushButton::clicked, this, [this] { runCommand([&] { save(); }); });
    connect(print_, &QPushButton::clicked, this, [this] { runCommand([&] { print(); }); });
    connect(new_, &QPushButton::clicked, this, [this] { startNew(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(find_, &QLineEdit::returnPressed, this, [this] { runCommand([&] { findNotes(); }); });
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const QString number = model_->value(current.row(), QStringLiteral("note_no")).toString();
                if (!number.isEmpty())
                    runCommand([&] { showNote(number); });
            });
    fillReasons();
    resize(820, 640);
}

void TSaleNote::firstActivation()
{
    startNew();
    findNotes();
}

NoteKind TSaleNote::kind() const
{
    return kind_->currentIndex() == 1 ? NoteKind::Debit : NoteKind::Credit;
}

void TSaleNote::fillReasons()
{
    reason_->clear();
    reason_->addItems(NoteReasons(kind()));
    returned_->setEnabled(kind() == NoteKind::Credit && invoice_.has_value());
}

void TSaleNote::startNew()
{
    shownNote_.clear();
    invoice_.reset();
    for (QLineEdit* edit : {invoiceNumber_, reasonText_, original_, correct_, difference_, vat_, total_})
        edit->clear();
    for (QWidget* w : {static_cast<QWidget*>(kind_), static_cast<QWidget*>(invoiceNumber_),
                       static_cast<QWidget*>(date_), static_cast<QWidget*>(reason_),
                       static_cast<QWidget*>(reasonText_), static_cast<QWidget*>(correct_)})
        w->setEnabled(true);
    invoiceInfo_->clear();
    fillReasons();
    date_->setText(ThaiDateText(Clock::today()));
    returned_->clear();
    returned_->addItem(texts::kNoReturn);
    returned_->setEnabled(false);
    save_->setEnabled(true);
    print_->setEnabled(false);
    invoiceNumber_->setFocus();
}

void TSaleNote::loadInvoice()
{
    const QString number = invoiceNumber_->text().trimmed();
    invoice_ = ReadNotedInvoice(connection(), number);
    returned_->clear();
    returned_->addItem(texts::kNoReturn);
    if (!invoice_) {
        invoiceInfo_->clear();
        original_->clear();
        dialogs().information(note_texts::kInvoiceMissing.arg(number));
        return;
    }
    if (invoice_->cancelled) {
        dialogs().information(note_texts::kInvoiceCancelled.arg(number));
        invoice_.reset();
        return;
    }
    invoiceInfo_->setText(QStringLiteral("ลงวันที่ %1   %2").arg(invoice_->date, invoice_->partyName));
    original_->setText(MaskedNumberText(SatangToBaht(invoice_->standing), kMask));
    for (const QSqlRecord& line : std::as_const(invoice_->returnable))
        returned_->addItem(QStringLiteral("%1  %2").arg(line.value(QStringLiteral("pro_no")).toString(),
                                                        line.value(QStringLiteral("pro_name")).toString()),
                           line.value(QStringLiteral("auto")));
    returned_->setEnabled(kind() == NoteKind::Credit);
    showAmounts();
    correct_->setFocus();
}

std::optional<qint64> TSaleNote::typedCorrect() const
{
    QString typed = correct_->text();
    typed.remove(QLatin1Char(','));
    const std::optional<double> value = ReadNumber(typed);
    if (!value)
        return std::nullopt;
    return ToSatang(*value);
}

void TSaleNote::showAmounts()
{
    if (!shownNote_.isEmpty())
        return;
    const std::optional<qint64> correct = typedCorrect();
    if (!invoice_ || !correct) {
        for (QLineEdit* edit : {difference_, vat_, total_})
            edit->clear();
        return;
    }
    const NoteAmounts amounts = NoteAmountsFor(invoice_->standing, *correct, invoice_->taxRate);
    difference_->setText(MaskedNumberText(SatangToBaht(amounts.difference), kMask));
    vat_->setText(MaskedNumberText(SatangToBaht(amounts.vat), kMask));
    total_->setText(MaskedNumberText(SatangToBaht(amounts.total), kMask));
}

void TSaleNote::save()
{
    if (!invoice_) {
        dialogs().information(texts::kNoInvoice);
        invoiceNumber_->setFocus();
        return;
    }
    if (date_->isBlank() || !date_->check()) {
        if (date_->isBlank())
            dialogs().information(BadDateMessage(date_->caption()));
        date_->setFocus();
        return;
    }
    const std::optional<qint64> correct = typedCorrect();
    if (!correct) {
        dialogs().information(texts::kBadCorrect);
        correct_->setFocus();
        return;
    }
    NoteRequest request;
    request.kind = kind();
    request.invoice = invoice_->number;
    request.date = date_->text();
    const QString chosen = reason_->currentText();
    const QString detail = reasonText_->text().trimmed();
    // "อื่น ๆ" is its free text; a listed reason may carry a detail after it.
    request.reason = chosen == kOtherReason
                         ? detail
                         : (detail.isEmpty() ? chosen : chosen + QStringLiteral(" : ") + detail);
    request.reasonCode = QString::number(reason_->currentIndex());
    request.standing = invoice_->standing;
    request.correct = *correct;
    if (returned_->currentIndex() > 0)
        request.returnedLine = returned_->currentData().toInt();
    request.user = processState().Login.LoginName;
    const NoteSaveResult result = SaveSaleNote(connection(), request);
    if (!result.number) {
        if (!result.refusal.isEmpty())
            dialogs().information(result.refusal);
        return;
    }
    dialogs().information(texts::kSaved.arg(NoteTitle(request.kind), *result.number));
    findNotes();
    showNote(*result.number);
}

void TSaleNote::findNotes()
{
    model_->setRows(FindSaleNotes(connection(), find_->text()));
}

void TSaleNote::showNote(const QString& number)
{
    const QSqlRecord note = ReadSaleNote(connection(), number);
    if (note.isEmpty())
        return;
    shownNote_ = number;
    auto text = [&note](const char* column) { return note.value(QString::fromLatin1(column)).toString(); };
    auto amount = [&note](const char* column) {
        return MaskedNumberText(note.value(QString::fromLatin1(column)).toDouble(), kMask);
    };
    {
        const QSignalBlocker quiet(kind_);
        kind_->setCurrentIndex(text("note_kind") == NoteKindCode(NoteKind::Debit) ? 1 : 0);
    }
    invoiceNumber_->setText(text("inv_no"));
    invoiceInfo_->setText(QStringLiteral("%1  เลขที่ %2   ลงวันที่ใบกำกับภาษี %3   %4")
                              .arg(NoteTitle(kind()), number, text("inv_date"), text("cust_name")));
    date_->setText(text("note_date"));
    reason_->clear();
    reason_->addItem(text("reason"));
    reasonText_->clear();
    original_->setText(amount("orig_value"));
    correct_->setText(amount("correct_value"));
    difference_->setText(amount("diff_value"));
    vat_->setText(amount("diff_tax"));
    total_->setText(amount("diff_total"));
    returned_->clear();
    returned_->addItem(text("ret_pro_no").trimmed().isEmpty() ? texts::kNoReturn : text("ret_pro_no"));
    for (QWidget* w :
         {static_cast<QWidget*>(kind_), static_cast<QWidget*>(invoiceNumber_), static_cast<QWidget*>(date_),
          static_cast<QWidget*>(reason_), static_cast<QWidget*>(reasonText_), static_cast<QWidget*>(correct_),
          static_cast<QWidget*>(returned_)})
        w->setEnabled(false);
    save_->setEnabled(false);
    print_->setEnabled(true);
}

void TSaleNote::print()
{
    if (!shownNote_.isEmpty())
        PrintSaleNote(connection(), shownNote_);
}

} // namespace vt
