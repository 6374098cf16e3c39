#include "trading/trade_party_page.h"

#include "data/connection_settings.h"
#include "data/database_failure.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "idcard/id_card_photo.h"
#include "registers/party_columns.h"
#include "registers/party_tax.h"
#include "trading/party_records.h"
#include "trading/trade_texts.h"
#include "widgets/child_window.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/id_card_button.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

namespace texts = trade_texts;

namespace {

QLineEdit* partyField(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* pageButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TradePartyPage::TradePartyPage(ChildWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    setObjectName(QStringLiteral("partyPageWidget"));
    buildFields();
    connect(searchText_, &QLineEdit::returnPressed, this, &TradePartyPage::search);
    connect(list_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const QString code = model_->value(index.row(), QStringLiteral("cust_no")).toString();
        searchText_->setText(code);
        owner_.runCommand([&] { showParty(FindParty(owner_.connection(), table_, code)); });
    });
    connect(use_, &QPushButton::clicked, this, &TradePartyPage::useParty);
    connect(back_, &QPushButton::clicked, this, &TradePartyPage::cancelled);
    connect(add_, &QPushButton::clicked, this, [this] {
        showParty(std::nullopt);
        credit_->setCurrentIndex(0);
        setMode(EditMode::Add);
        code_->setFocus();
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (code_->text().isEmpty())
            return;
        editedCode_ = code_->text();
        editedRecord_ = shownParty_.value_or(QSqlRecord());
        setMode(EditMode::Edit);
        name_->setFocus();
    });
    connect(abandon_, &QPushButton::clicked, this, [this] {
        setMode(EditMode::Normal);
        owner_.runCommand([&] { showParty(FindParty(owner_.connection(), table_, searchText_->text())); });
    });
    connect(save_, &QPushButton::clicked, this, &TradePartyPage::save);
    connect(code_, &QLineEdit::returnPressed, this, &TradePartyPage::checkNewCode);
    // Enter moves through the fields as in the registers.
    const QList<QWidget*> order{code_, name_, address1_, address2_, province_, postcode_, phone_, fax_};
    for (qsizetype i = 1; i + 1 < order.size(); ++i) {
        QWidget* next = order.at(i + 1);
        connect(static_cast<QLineEdit*>(order.at(i)), &QLineEdit::returnPressed, next,
                [next] { next->setFocus(); });
    }
    connect(fax_, &QLineEdit::returnPressed, credit_, [this] { credit_->setFocus(); });
    connect(grade_, &QLineEdit::returnPressed, tax_.taxId, [this] { tax_.taxId->setFocus(); });
    const auto toSave = [this] {
        if (mode_ != EditMode::Normal)
            save_->setFocus();
    };
    connect(tax_.taxId, &QLineEdit::returnPressed, this, [this, toSave] {
        if (tax_.branch->numberField()->isEnabled())
            tax_.branch->numberField()->setFocus();
        else
            toSave();
    });
    connect(tax_.branch->numberField(), &QLineEdit::returnPressed, this, toSave);
    setMode(EditMode::Normal);
}

void TradePartyPage::buildFields()
{
    model_ = new GridModel({GridColumn(QStringLiteral("รหัส"), QStringLiteral("cust_no")),
                            GridColumn(QStringLiteral("ชื่อ"), QStringLiteral("cust_name"))},
                           this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("parties"));
    SetUpGrid(*list_, *model_);
    list_->horizontalHeader()->setStretchLastSection(true);
    byCode_ = new QRadioButton(QStringLiteral("รหัส"), this);
    byCode_->setObjectName(QStringLiteral("partyByCode"));
    byName_ = new QRadioButton(QStringLiteral("ชื่อ"), this);
    byName_->setObjectName(QStringLiteral("partyByName"));
    byName_->setChecked(true);
    searchText_ = partyField(this, "partySearch", 100);

    code_ = partyField(this, "pageCode", 5);
    name_ = partyField(this, "pageName", 80);
    address1_ = partyField(this, "pageAddress1", 80);
    address2_ = partyField(this, "pageAddress2", 80);
    province_ = partyField(this, "pageProvince", 80);
    postcode_ = partyField(this, "pagePostcode", 5);
    phone_ = partyField(this, "pagePhone", 25);
    fax_ = partyField(this, "pageFax", 25);
    credit_ = new QComboBox(this);
    credit_->setObjectName(QStringLiteral("pageCredit"));
    credit_->setEditable(true);
    credit_->addItems(CreditTermCodes());
    credit_->lineEdit()->setMaxLength(6);
    grade_ = partyField(this, "pageGrade", 1);
    tax_ = TaxIdentityFields::create(this);
    readIdCard_ = new IdCardReadButton(this);
    idCardPhoto_ = new IdCardPhotoLabel(this);
    connect(readIdCard_, &IdCardReadButton::cardRead, this, &TradePartyPage::takeIdCard);

    use_ = pageButton(this, QStringLiteral("ใช้ข้อมูลนี้"), "useParty");
    back_ = pageButton(this, QStringLiteral("ยกเลิก"), "partyBack");
    add_ = pageButton(this, QStringLiteral("เพิ่ม"), "partyAdd");
    edit_ = pageButton(this, QStringLiteral("แก้ไข"), "partyEdit");
    abandon_ = pageButton(this, QStringLiteral("ยกเลิก"), "partyAbandon");
    save_ = pageButton(this, QStringLiteral("บันทีก"), "partySave");

    auto* searchBox = new QGroupBox(QStringLiteral("ค้นหาโดย"), this);
    auto* searchLayout = new QGridLayout(searchBox);
    searchLayout->addWidget(byCode_, 0, 0);
    searchLayout->addWidget(byName_, 0, 1);
    searchLayout->addWidget(new QLabel(QStringLiteral("ข้อมูลการค้นหา"), searchBox), 1, 0);
    searchLayout->addWidget(searchText_, 1, 1);

    auto* detail = new QGroupBox(this);
    auto* form = new QGridLayout(detail);
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* widget) {
        form->addWidget(new QLabel(caption, detail), row, 0);
        form->addWidget(widget, row++, 1);
    };
    addRow(QStringLiteral("รหัส"), code_);
    addRow(QStringLiteral("ชื่อ"), name_);
    addRow(QStringLiteral("ที่อยู่"), address1_);
    addRow(QString(), address2_);
    addRow(QStringLiteral("จังหวัด"), province_);
    addRow(QStringLiteral("รหัสไปรษณีย์"), postcode_);
    addRow(QStringLiteral("โทร."), phone_);
    addRow(QStringLiteral("โทร. / Fax"), fax_);
    addRow(QStringLiteral("การชำระเงิน"), credit_);
    addRow(QStringLiteral("เกรด"), grade_);
    addRow(tax_identity_texts::kTaxIdCaption, tax_.taxId);
    addRow(tax_identity_texts::kBranchCaption, tax_.branch);
    auto* card = new QVBoxLayout;
    card->addWidget(readIdCard_);
    card->addWidget(idCardPhoto_, 0, Qt::AlignHCenter);
    card->addStretch();
    form->addLayout(card, 0, 2, row, 1);
    form->setRowStretch(row, 1);
    auto* editButtons = new QHBoxLayout;
    for (QPushButton* b : {add_, edit_, abandon_, save_})
        editButtons->addWidget(b);
    form->addLayout(editButtons, row + 1, 0, 1, 3);

    auto* layout = new QGridLayout(this);
    layout->addWidget(searchBox, 0, 0);
    layout->addWidget(list_, 1, 0);
    layout->addWidget(detail, 0, 1, 2, 1);
    auto* choose = new QHBoxLayout;
    choose->addStretch();
    choose->addWidget(use_);
    choose->addWidget(back_);
    layout->addLayout(choose, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
}

void TradePartyPage::loadParties()
{
    Connection& connection = owner_.connection();
    model_->setCountedPageSource(
        [&connection, table = table_](qsizetype offset, qsizetype count) {
            return PartyPage(connection, table, offset, count);
        },
        PartyCount(connection, table_));
}

void TradePartyPage::start()
{
    setMode(EditMode::Normal);
    byName_->setChecked(true);
    searchText_->clear();
    showParty(std::nullopt);
    searchText_->setFocus();
}

void TradePartyPage::startNewParty()
{
    start();
    add_->click();
}

void TradePartyPage::search()
{
    const QString text = searchText_->text();
    // The search runs in the database; the list shows only the page around what it found.
    owner_.runCommand([&] {
        Connection& connection = owner_.connection();
        const auto found = FindPartyInList(connection, table_, !byCode_->isChecked(), text);
        if (!found)
            return;
        const QString code = found->value(QStringLiteral("cust_no")).toString();
        const int row = int(
            PartyPosition(connection, table_, found->value(QStringLiteral("cust_name")).toString(), code));
        if (model_->value(row, QStringLiteral("cust_no")).toString() == code)
            list_->selectRow(row);
        // "ใช้ข้อมูลนี้" then takes exactly the party shown, whatever the letter case typed.
        if (byCode_->isChecked())
            searchText_->setText(code);
        showParty(FindParty(connection, table_, code));
    });
}

void TradePartyPage::showParty(const std::optional<QSqlRecord>& party)
{
    shownParty_ = party;
    auto text = [&](const char* column) {
        return party ? party->value(QString::fromLatin1(column)).toString() : QString();
    };
    code_->setText(text("cust_no"));
    name_->setText(text("cust_name"));
    address1_->setText(text("cust_add1"));
    address2_->setText(text("cust_add2"));
    province_->setText(text("cust_add4"));
    postcode_->setText(text("cust_zip"));
    phone_->setText(text("cust_tel"));
    fax_->setText(text("cust_fax"));
    credit_->setEditText(text("cust_cre"));
    grade_->setText(text("cust_group"));
    tax_.show(party ? PartyTaxIdentity(owner_.connection(), table_, text("cust_no")) : TaxIdentity());
    idCardPhoto_->setPhoto(party ? KeptIdCardPhoto(connectionSettings().DataFolder, photoName(text("cust_no")))
                                 : QByteArray());
}

// Customers' photos go by their code, as the customer register keeps them; suppliers' apart.
QString TradePartyPage::photoName(const QString& code) const
{
    return table_ == QLatin1String("customer") ? code : table_ + QLatin1Char('-') + code;
}

void TradePartyPage::useParty()
{
    const QString text = searchText_->text();
    std::optional<QSqlRecord> party;
    if (!owner_.runCommand([&] {
            party = FindParty(owner_.connection(), table_, text);
            if (!party)
                party = FindPartyByNamePrefix(owner_.connection(), table_, text);
        }))
        return;
    if (!party) {
        dialogs().information(texts::kPartyNotFound);
        Q_EMIT partyNotFound();
        return;
    }
    Q_EMIT partyChosen(*party);
}

void TradePartyPage::setMode(EditMode mode)
{
    mode_ = mode;
    const bool editing = mode != EditMode::Normal;
    for (QLineEdit* edit : {name_, address1_, address2_, province_, postcode_, phone_, fax_, grade_})
        edit->setReadOnly(!editing);
    code_->setReadOnly(mode != EditMode::Add);
    credit_->setEnabled(editing);
    tax_.setEditable(editing);
    add_->setEnabled(!editing);
    edit_->setEnabled(!editing);
    abandon_->setEnabled(editing);
    save_->setEnabled(editing);
    use_->setEnabled(!editing);
    back_->setEnabled(!editing);
    list_->setEnabled(!editing);
    searchText_->setEnabled(!editing);
    readIdCard_->setEnabled(editing);
    readPhoto_.clear();
}

// A person from the Thai ID card: the card carries no postcode, so that field is emptied rather
// than left from another party.
void TradePartyPage::takeIdCard(const ThaiIdCard& card)
{
    if (mode_ == EditMode::Normal)
        return;
    name_->setText(card.thaiName.full());
    address1_->setText(card.address.streetLine());
    address2_->setText(card.address.districtLine());
    province_->setText(card.address.provinceName());
    postcode_->clear();
    tax_.show(TaxIdentity{card.citizenId, kHeadOfficeBranch});
    idCardPhoto_->setPhoto(card.photo);
    readPhoto_ = card.photo;
}

void TradePartyPage::checkNewCode()
{
    if (mode_ != EditMode::Add)
        return;
    owner_.runCommand([&] {
        if (PartyCodeTaken(owner_.connection(), table_, code_->text())) {
            dialogs().information(texts::kPartyCodeTaken);
            return;
        }
        name_->setFocus();
    });
}

void TradePartyPage::offerCurrentParty(const PartyFields& typed)
{
    std::optional<QSqlRecord> current;
    if (!owner_.runCommand([&] { current = FindParty(owner_.connection(), table_, editedCode_); }))
        return;
    if (!current) {
        dialogs().warning(NamedRefusal(lock_texts::kDeletedByOther, editedCode_));
        return;
    }
    static const QHash<QString, QString> captions{
        {QStringLiteral("cust_name"), QStringLiteral("ชื่อ")},
        {QStringLiteral("cust_add1"), QStringLiteral("ที่อยู่")},
        {QStringLiteral("cust_add2"), QStringLiteral("ที่อยู่")},
        {QStringLiteral("cust_add4"), QStringLiteral("จังหวัด")},
        {QStringLiteral("cust_zip"), QStringLiteral("รหัสไปรษณีย์")},
        {QStringLiteral("cust_tel"), QStringLiteral("โทร.")},
        {QStringLiteral("cust_fax"), QStringLiteral("โทร. / Fax")},
        {QStringLiteral("cust_cre"), QStringLiteral("การชำระเงิน")},
        {QStringLiteral("cust_group"), QStringLiteral("เกรด")},
    };
    if (OfferCurrentRecord(CurrentDifferences(PartyColumnValues(typed), *current, captions)))
        editedRecord_ = *current;
}

PartyFields TradePartyPage::fields() const
{
    return {code_->text(),
            name_->text(),
            address1_->text(),
            address2_->text(),
            province_->text(),
            postcode_->text(),
            phone_->text(),
            fax_->text(),
            credit_->currentText(),
            grade_->text(),
            TaxIdentityFromInput(tax_.input())};
}

void TradePartyPage::save()
{
    const PartyFields party = fields();
    if (party.code.isEmpty()) {
        dialogs().information(texts::kPartyNoCode);
        code_->setFocus();
        return;
    }
    if (!CreditTermCodes().contains(party.creditTerm)) {
        dialogs().information(texts::kPartyBadCredit);
        credit_->setFocus();
        return;
    }
    if (const auto refusal = CheckTaxIdentity(tax_.input())) {
        dialogs().information(refusal->message);
        tax_.field(refusal->field)->setFocus();
        return;
    }
    try {
        if (mode_ == EditMode::Add && PartyCodeTaken(owner_.connection(), table_, party.code)) {
            dialogs().information(texts::kPartyCodeTaken);
            code_->setFocus();
            return;
        }
        SaveParty(owner_.connection(), table_, party,
                  mode_ == EditMode::Edit ? std::optional<QString>(editedCode_) : std::nullopt,
                  editedRecord_);
    } catch (const DbError& error) {
        if (error.kind() == DbErrorKind::ChangedByOtherUser)
            offerCurrentParty(party);
        else if (error.isUniqueViolation())
            dialogs().information(texts::kPartyCodeTaken);
        else if (error.kind() == DbErrorKind::DeletedByOtherUser)
            dialogs().warning(NamedRefusal(lock_texts::kDeletedByOther, editedCode_));
        else
            dialogs().information(FailureText(error, texts::kPartyCannotSave));
        return;
    }
    if (!readPhoto_.isEmpty())
        if (const auto error = KeepIdCardPhoto(connectionSettings().DataFolder, photoName(party.code), readPhoto_))
            dialogs().warning(*error);
    // Saved: a list that cannot be read back now is told as what it is.
    setMode(EditMode::Normal);
    owner_.runCommand([this] { loadParties(); });
    // The saved party is the one "ใช้ข้อมูลนี้" takes.
    searchText_->setText(party.code);
}

} // namespace vt
