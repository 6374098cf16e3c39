#include "registers/register_window.h"

#include "data/connection_settings.h"
#include "data/database_failure.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/tovifunc.h"
#include "idcard/id_card_photo.h"
#include "registers/party_tax.h"
#include "registers/register_texts.h"
#include "widgets/buttons.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/id_card_button.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vt {

namespace texts = register_texts;

namespace {

// Fields are as wide as what they hold, so that the long ones line up.
int fieldWidth(const RegisterField& field)
{
    if (field.kind == RegisterField::Kind::CreditTerm || field.kind == RegisterField::Kind::List)
        return 110;
    if (field.maxLength <= 1)
        return 40;
    if (field.maxLength <= 5)
        return 80;
    if (field.kind == RegisterField::Kind::Number || field.maxLength <= 25)
        return 200;
    return 360;
}

QString captionOf(const RegisterConfig& config, const QString& column)
{
    for (const RegisterField& field : config.fields)
        if (field.column == column)
            return field.caption;
    return {};
}

} // namespace

RegisterWindow::RegisterWindow(RegisterConfig config, QWidget* parent)
    : ChildWindow(parent), config_(std::move(config)), list_(config_.table, config_.keyColumn)
{
    setWindowTitle(config_.caption);

    toolbar_ = new RecordToolbar({}, this);

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget;
    tabs->addTab(page, config_.page);
    auto* pageLayout = new QGridLayout(page);
    buildForm(page);
    buildSearchPanel(page);
    // The search panel lies over the form in the same cell.
    pageLayout->addWidget(form_, 0, 0);
    pageLayout->addWidget(searchPanel_, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addWidget(tabs);

    connect(toolbar_->add, &QPushButton::clicked, this, &RegisterWindow::add);
    if (config_.addAsCopy) {
        addCopyButton_ = MakeButton(QStringLiteral("เพิ่ม Copy ข้อมูล"), QStringLiteral("addCopyButton"), this);
        toolbar_->addBrowseButton(addCopyButton_);
        connect(addCopyButton_, &QPushButton::clicked, this, &RegisterWindow::addCopy);
    }
    connect(toolbar_->edit, &QPushButton::clicked, this, &RegisterWindow::edit);
    connect(toolbar_->remove, &QPushButton::clicked, this, &RegisterWindow::remove);
    connect(toolbar_->refresh, &QPushButton::clicked, this, &RegisterWindow::refresh);
    connect(toolbar_->cancel, &QPushButton::clicked, this, &RegisterWindow::cancel);
    connect(toolbar_->save, &QPushButton::clicked, this, &RegisterWindow::save);
    connect(toolbar_->close, &QPushButton::clicked, this, &QWidget::close);
    auto move = [this](void (RecordCursor::*step)(Connection&)) {
        return [this, step] {
            runCommand([&] {
                (list_.*step)(connection());
                showCurrent();
            });
        };
    };
    connect(toolbar_->first, &QToolButton::clicked, this, move(&RecordCursor::first));
    connect(toolbar_->prior, &QToolButton::clicked, this, move(&RecordCursor::prior));
    connect(toolbar_->next, &QToolButton::clicked, this, move(&RecordCursor::next));
    connect(toolbar_->last, &QToolButton::clicked, this, move(&RecordCursor::last));

    setMode(EditMode::Normal);
    resize(680, 440);
}

void RegisterWindow::buildForm(QWidget* page)
{
    form_ = new QWidget(page);
    form_->setObjectName(QStringLiteral("form"));
    auto* grid = new QGridLayout(form_);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const RegisterField& field : config_.fields) {
        QWidget* widget = nullptr;
        if (field.kind == RegisterField::Kind::CreditTerm || field.kind == RegisterField::Kind::List) {
            auto* combo = new QComboBox(form_);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(field.kind == RegisterField::Kind::List ? field.choices : CreditTermCodes());
            combo->lineEdit()->setMaxLength(field.maxLength);
            combo->lineEdit()->installEventFilter(this);
            connect(combo, &QComboBox::activated, this, [this, combo] { focusAfter(combo); });
            widget = combo;
        } else {
            auto* edit = new QLineEdit(form_);
            edit->setMaxLength(field.maxLength);
            widget = edit;
        }
        widget->setObjectName(field.column);
        widget->installEventFilter(this);
        widget->setFixedWidth(fieldWidth(field));
        fields_.insert(field.column, widget);
        enterOrder_.append(widget);
        if (!field.visible) {
            widget->hide();
            continue;
        }

        auto* fieldRow = new QHBoxLayout;
        fieldRow->addWidget(widget);
        if (field.column == (config_.searchByCodeAsTyped ? config_.keyColumn : config_.nameColumn)) {
            searchButton_ = MakeButton(QStringLiteral("?"), QStringLiteral("searchButton"), form_);
            searchButton_->setFixedWidth(32);
            connect(searchButton_, &QPushButton::clicked, this, &RegisterWindow::openSearch);
            fieldRow->addWidget(searchButton_);
        }
        if (!field.noteFollows.isEmpty()) {
            auto* note = new QLabel(form_);
            note->setObjectName(field.column + QStringLiteral("Note"));
            auto* followed = qobject_cast<QLineEdit*>(fields_.value(field.noteFollows));
            if (followed)
                connect(followed, &QLineEdit::textChanged, note, &QLabel::setText);
            fieldRow->addWidget(note);
        } else if (!field.note.isEmpty()) {
            fieldRow->addWidget(new QLabel(field.note, form_));
        }
        fieldRow->addStretch();
        if (!field.caption.isEmpty())
            grid->addWidget(new QLabel(field.caption, form_), row, 0);
        grid->addLayout(fieldRow, row, 1);
        ++row;
    }
    if (config_.taxIdentity) {
        tax_ = TaxIdentityFields::create(form_);
        grid->addWidget(new QLabel(tax_identity_texts::kTaxIdCaption, form_), row, 0);
        grid->addWidget(tax_.taxId, row++, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(tax_identity_texts::kBranchCaption, form_), row, 0);
        grid->addWidget(tax_.branch, row++, 1);
        for (QWidget* widget :
             {static_cast<QWidget*>(tax_.taxId), static_cast<QWidget*>(tax_.branch->numberField())}) {
            widget->installEventFilter(this);
            enterOrder_.append(widget);
        }
    }
    if (config_.structuredAddress) {
        address_ = new StructuredAddressFields(form_);
        grid->addWidget(address_, row++, 0, 1, 2);
        for (QWidget* widget : address_->fields()) {
            widget->installEventFilter(this);
            enterOrder_.append(widget);
        }
    }
    if (config_.fromIdCard) {
        readIdCard_ = new IdCardReadButton(form_);
        idCardPhoto_ = new IdCardPhotoLabel(form_);
        auto* card = new QVBoxLayout;
        card->addWidget(readIdCard_);
        card->addWidget(idCardPhoto_, 0, Qt::AlignHCenter);
        card->addStretch();
        grid->addLayout(card, 0, 2, std::max(row, 1), 1);
        connect(readIdCard_, &IdCardReadButton::cardRead, this, &RegisterWindow::takeIdCard);
    }
    if (config_.sideBox) {
        sideBox_ = new QLineEdit(form_);
        sideBox_->setObjectName(QStringLiteral("sideBox"));
        sideBox_->setReadOnly(true);
        sideBox_->setFocusPolicy(Qt::NoFocus);
        sideBox_->setFixedWidth(120);
        sideBox_->setAlignment(Qt::AlignRight);
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(config_.sideBoxCaption, form_));
        box->addWidget(sideBox_);
        box->addStretch();
        grid->addLayout(box, 0, 2, row, 1);
    }
    grid->setRowStretch(row, 1);
}

void RegisterWindow::buildSearchPanel(QWidget* page)
{
    searchPanel_ = new QGroupBox(page);
    searchPanel_->setObjectName(QStringLiteral("searchPanel"));
    searchPanel_->setAutoFillBackground(true);

    auto* kind = new QGroupBox(QStringLiteral("  ค้นหาโดย  "), searchPanel_);
    searchByCode_ = new QRadioButton(QStringLiteral("รหัส"), kind);
    searchByCode_->setObjectName(QStringLiteral("searchByCode"));
    searchByName_ = new QRadioButton(QStringLiteral("ชื่อ"), kind);
    searchByName_->setObjectName(QStringLiteral("searchByName"));
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(searchByCode_);
    kindLayout->addWidget(searchByName_);

    searchLabel_ = new QLabel(texts::kSearchByName, searchPanel_);
    searchLabel_->setObjectName(QStringLiteral("searchLabel"));
    searchText_ = new QLineEdit(searchPanel_);
    searchText_->setObjectName(QStringLiteral("searchText"));
    searchText_->installEventFilter(this);
    connect(searchText_, &QLineEdit::textEdited, this, &RegisterWindow::followSearchText);
    auto* closeSearch = MakeButton(QStringLiteral("ปิด"), QStringLiteral("searchClose"), searchPanel_);

    searchModel_ = new GridModel({{captionOf(config_, config_.keyColumn), config_.keyColumn},
                                  {captionOf(config_, config_.nameColumn), config_.nameColumn}},
                                 this);
    searchGrid_ = new QTableView(searchPanel_);
    searchGrid_->setObjectName(QStringLiteral("searchGrid"));
    SetUpGrid(*searchGrid_, *searchModel_);
    searchGrid_->horizontalHeader()->setStretchLastSection(true);
    searchGrid_->setColumnWidth(0, 110);

    auto* top = new QHBoxLayout;
    top->addWidget(kind);
    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(searchLabel_);
    textColumn->addWidget(searchText_);
    top->addLayout(textColumn, 1);
    top->addWidget(closeSearch, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(searchPanel_);
    layout->addLayout(top);
    layout->addWidget(searchGrid_, 1);
    searchPanel_->hide();

    connect(searchByCode_, &QRadioButton::clicked, this, &RegisterWindow::chooseSearchKind);
    connect(searchByName_, &QRadioButton::clicked, this, &RegisterWindow::chooseSearchKind);
    connect(closeSearch, &QPushButton::clicked, this, &RegisterWindow::finishSearch);
    connect(searchGrid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const int column = searchByCode_->isChecked() ? 0 : 1;
        searchText_->setText(searchModel_->index(index.row(), column).data().toString());
    });
}

QLineEdit* RegisterWindow::codeField() const
{
    return static_cast<QLineEdit*>(fields_.value(config_.keyColumn));
}

QString RegisterWindow::fieldText(const QString& column) const
{
    QWidget* widget = fields_.value(column);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return static_cast<QLineEdit*>(widget)->text();
}

void RegisterWindow::setFieldText(const QString& column, const QString& text)
{
    QWidget* widget = fields_.value(column);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setCurrentText(text);
    else
        static_cast<QLineEdit*>(widget)->setText(text);
}

void RegisterWindow::setMode(EditMode mode)
{
    toolbar_->setMode(mode);
    const bool browse = mode == EditMode::Normal;
    // While adding, the lookup shows the codes already used; it leaves the typed record alone.
    searchButton_->setEnabled(mode != EditMode::Edit);
    for (QWidget* widget : std::as_const(fields_)) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setReadOnly(browse);
        else
            widget->setEnabled(!browse); // a drop-down cannot be read-only
    }
    if (tax_.taxId)
        tax_.setEditable(!browse);
    if (address_)
        address_->setEditable(!browse);
    if (readIdCard_)
        readIdCard_->setEnabled(!browse);
    readPhoto_.clear();
}

void RegisterWindow::takeIdCard(const ThaiIdCard& card)
{
    if (mode() == EditMode::Normal)
        return;
    const QHash<QString, QString> values = config_.fromIdCard(card);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setFieldText(it.key(), it.value());
    if (tax_.taxId)
        tax_.show(TaxIdentity{card.citizenId, kHeadOfficeBranch});
    idCardPhoto_->setPhoto(card.photo);
    readPhoto_ = card.photo;
}

void RegisterWindow::firstActivation()
{
    setMode(EditMode::Normal);
    reload();
    showCurrent();
}

// Back on the first record, with the search list read afresh.
void RegisterWindow::reload()
{
    list_.first(connection());
    fillSearchGrid();
}

void RegisterWindow::fillSearchGrid()
{
    Connection& c = connection();
    const QString columns = config_.keyColumn + QStringLiteral(", ") + config_.nameColumn;
    searchModel_->setCountedPageSource(
        [&c, columns, order = list_.order()](qsizetype offset, qsizetype count) {
            return order.page(c, columns, offset, count);
        },
        list_.order().count(c));
}

void RegisterWindow::showCurrent()
{
    for (const RegisterField& field : config_.fields)
        setFieldText(field.column, list_.text(field.column));
    showTaxIdentity();
    showSideBox();
    if (idCardPhoto_)
        idCardPhoto_->setPhoto(KeptIdCardPhoto(connectionSettings().DataFolder, list_.text(config_.keyColumn)));
}

void RegisterWindow::showSideBox()
{
    if (!sideBox_)
        return;
    sideBox_->clear();
    if (list_.hasCurrent())
        runCommand(
            [this] { sideBox_->setText(config_.sideBox(connection(), list_.text(config_.keyColumn))); });
}

void RegisterWindow::showTaxIdentity()
{
    if (!tax_.taxId)
        return;
    TaxIdentity identity;
    StructuredAddress address;
    runCommand([&] {
        identity = PartyTaxIdentity(connection(), config_.table, list_.text(config_.keyColumn));
        if (address_)
            address = ReadStructuredAddress(connection(), AddressOwner::Customer, list_.text(config_.keyColumn));
    });
    tax_.show(identity);
    if (address_)
        address_->setAddress(address);
}

void RegisterWindow::add()
{
    for (const RegisterField& field : config_.fields)
        setFieldText(field.column, field.addDefault);
    if (tax_.taxId)
        tax_.show({});
    if (address_)
        address_->setAddress({});
    if (sideBox_)
        sideBox_->clear();
    startAdd();
}

// Every field, the code included, stays as the current record has it.
void RegisterWindow::addCopy()
{
    startAdd();
}

void RegisterWindow::startAdd()
{
    setMode(EditMode::Add);
    codeField()->setFocus();
}

void RegisterWindow::edit()
{
    setMode(EditMode::Edit);
    editedCode_ = list_.text(config_.keyColumn);
    editedRecord_ = list_.record();
    codeField()->setFocus();
}

void RegisterWindow::checkCodeNotTaken()
{
    if (checkingCode_)
        return;
    checkingCode_ = true;
    const bool checked = runCommand([this] {
        const bool taken =
            !Sql(connection())
                 .add(QStringLiteral(" Select %1 from %2 ").arg(config_.keyColumn, config_.table))
                 .add(QStringLiteral(" where %1 =:m_cust_no ").arg(config_.keyColumn))
                 .bind(QStringLiteral("m_cust_no"), codeField()->text())
                 .open()
                 .isEmpty();
        if (taken) {
            dialogs().information(texts::kDuplicateCode);
            codeField()->setFocus();
        }
        toolbar_->save->setEnabled(!taken);
    });
    if (!checked)
        toolbar_->save->setEnabled(false);
    checkingCode_ = false;
}

bool RegisterWindow::write()
{
    ColumnValues values;
    if (config_.columnValues) {
        values = config_.columnValues([this](const QString& column) { return fieldText(column); });
    } else {
        for (const RegisterField& field : config_.fields) {
            const QString text = fieldText(field.column);
            if (field.kind != RegisterField::Kind::Number) {
                values.append({field.column, text});
            } else if (const std::optional<double> number = ReadNumber(text)) {
                values.append({field.column, *number});
            } else {
                refusedField_ = field.caption;
                return false;
            }
        }
    }
    // The party row and its tax identity together, or neither.
    Transaction transaction(connection());
    const bool adding = mode() == EditMode::Add;
    if (adding) {
        InsertStatement(connection(), config_.table, values).exec();
    } else {
        // An edit that finds no record under the remembered code lost its record to another user.
        const ColumnValues key{{config_.keyColumn, editedCode_}};
        Sql update = UpdateStatement(connection(), config_.table, values,
                                     KeyAndReadValues(key, values, editedRecord_));
        Sql stillThere = SelectByKey(connection(), config_.table, key);
        ExecOptimistic(update, stillThere);
    }
    if (tax_.taxId)
        WritePartyTaxIdentity(connection(), config_.table, fieldText(config_.keyColumn),
                              adding ? std::nullopt : std::optional<QString>(editedCode_),
                              TaxIdentityFromInput(tax_.input()));
    if (address_)
        WriteStructuredAddress(connection(), AddressOwner::Customer, fieldText(config_.keyColumn),
                               adding ? QString() : editedCode_, address_->address());
    transaction.commit();
    return true;
}

void RegisterWindow::save()
{
    if (codeField()->text().trimmed().isEmpty()) {
        dialogs().information(config_.missingCodeMessage.isEmpty() ? texts::kMissingCode
                                                                   : config_.missingCodeMessage);
        codeField()->setFocus();
        return;
    }
    for (const RegisterField& field : config_.fields) {
        // A hidden term list keeps the stored term; the user could not correct it there.
        if (field.kind == RegisterField::Kind::CreditTerm && field.visible &&
            !CreditTermCodes().contains(fieldText(field.column))) {
            dialogs().information(texts::kBadCredit);
            fields_.value(field.column)->setFocus();
            return;
        }
    }
    if (tax_.taxId) {
        if (const auto refusal = CheckTaxIdentity(tax_.input())) {
            dialogs().information(refusal->message);
            tax_.field(refusal->field)->setFocus();
            return;
        }
    }
    if (address_) {
        if (const QString refusal = CheckStructuredAddress(address_->address()); !refusal.isEmpty()) {
            dialogs().information(refusal);
            address_->fields().constFirst()->setFocus();
            return;
        }
    }

    const QString code = codeField()->text();
    refusedField_.clear();
    bool written = false;
    try {
        written = write();
    } catch (const DbError& error) {
        answerSaveFailure(error, code);
        return;
    }
    if (!written) {
        dialogs().error(config_.unreadableNumberMessage.isEmpty()
                            ? texts::kSaveFailed
                            : config_.unreadableNumberMessage.arg(refusedField_));
        return;
    }
    // Committed: the record is saved whatever the reading back meets; a failure there is told as
    // what it is, and the form keeps showing what was saved.
    const bool added = mode() == EditMode::Add;
    if (!readPhoto_.isEmpty())
        if (const auto error = KeepIdCardPhoto(connectionSettings().DataFolder, code, readPhoto_))
            dialogs().warning(*error);
    setMode(EditMode::Normal);
    runCommand([&] {
        reload();
        // After an edit the record is found under the code it was saved with, which is the
        // remembered one unless the code itself was changed.
        if (added && config_.afterAdd == RegisterConfig::AfterAdd::LastRecord)
            list_.last(connection());
        else
            list_.locateIgnoringCase(connection(), config_.keyColumn, code);
        showCurrent();
    });
}

void RegisterWindow::answerSaveFailure(const DbError& error, const QString& code)
{
    if (error.isUniqueViolation()) {
        dialogs().error(texts::kCodeTaken.arg(code));
        codeField()->setFocus();
    } else if (error.kind() == DbErrorKind::ChangedByOtherUser) {
        offerCurrentRecord();
    } else if (error.kind() == DbErrorKind::DeletedByOtherUser) {
        dialogs().warning(NamedRefusal(lock_texts::kDeletedByOther, editedCode_));
    } else {
        dialogs().error(FailureText(error, texts::kSaveFailed));
    }
}

void RegisterWindow::offerCurrentRecord()
{
    std::optional<QSqlRecord> current;
    const bool read = runCommand([&] {
        const Rows rows = Sql(connection())
                              .add(QStringLiteral(" select * from %1 ").arg(config_.table))
                              .add(QStringLiteral(" where %1 =:pkey ").arg(config_.keyColumn))
                              .bind(QStringLiteral("pkey"), editedCode_)
                              .open();
        if (!rows.isEmpty())
            current = rows.at(0);
    });
    if (!read)
        return;
    if (!current) {
        dialogs().warning(NamedRefusal(lock_texts::kDeletedByOther, editedCode_));
        return;
    }
    QStringList differences;
    QString caption;
    for (const RegisterField& field : config_.fields) {
        if (!field.caption.isEmpty())
            caption = field.caption; // a continuation line goes by the caption above it
        const QString now = current->value(field.column).toString();
        if (field.visible && current->indexOf(field.column) >= 0 && now != fieldText(field.column))
            differences.append(caption + QStringLiteral(" : ") + now);
    }
    if (OfferCurrentRecord(differences))
        editedRecord_ = *current;
}

void RegisterWindow::cancel()
{
    if (config_.cancelMessage)
        dialogs().information(texts::kCancelled);
    setMode(EditMode::Normal);
    runCommand([this] {
        list_.last(connection());
        showCurrent();
    });
}

void RegisterWindow::remove()
{
    if (!dialogs().question(texts::kDeleteQuestion))
        return;
    runCommand([this] {
        {
            Transaction transaction(connection());
            Sql(connection())
                .add(QStringLiteral(" delete from %1 ").arg(config_.table))
                .add(QStringLiteral(" where %1 =:p%1 ").arg(config_.keyColumn))
                .bind(QStringLiteral("p") + config_.keyColumn, codeField()->text())
                .exec();
            if (tax_.taxId)
                DeletePartyTaxIdentity(connection(), config_.table, codeField()->text());
            if (address_)
                DeleteStructuredAddress(connection(), AddressOwner::Customer, codeField()->text());
            transaction.commit();
        }
        reload();
        list_.last(connection());
        showCurrent();
    });
}

void RegisterWindow::refresh()
{
    if (!config_.refreshReloads)
        return;
    const QString code = list_.text(config_.keyColumn);
    runCommand([this, &code] {
        reload();
        list_.locateIgnoringCase(connection(), config_.keyColumn, code);
        showCurrent();
    });
}

void RegisterWindow::openSearch()
{
    toolbar_->setEnabled(false);
    searchButton_->setEnabled(false);
    searchPanel_->show();
    searchPanel_->raise();
    (config_.searchByCodeAsTyped ? searchByCode_ : searchByName_)->setChecked(true);
    searchLabel_->setText(config_.searchByCodeAsTyped ? texts::kSearchByCode : texts::kSearchByName);
    searchText_->clear();
    searchText_->setFocus();
}

void RegisterWindow::chooseSearchKind()
{
    searchLabel_->setText(searchByCode_->isChecked() ? texts::kSearchByCode : texts::kSearchByName);
    searchText_->setFocus();
}

void RegisterWindow::finishSearch()
{
    if (mode() == EditMode::Add) {
        searchPanel_->hide();
        toolbar_->setEnabled(true);
        searchButton_->setEnabled(true);
        codeField()->setFocus();
        return;
    }
    runCommand([this] {
        if (searchByCode_->isChecked())
            list_.locateIgnoringCase(connection(), config_.keyColumn, searchText_->text());
        else
            list_.locatePrefix(connection(), config_.nameColumn, searchText_->text());
        showCurrent();
    });
    searchPanel_->hide();
    toolbar_->setEnabled(true);
    setMode(EditMode::Normal);
}

void RegisterWindow::followSearchText()
{
    if (!config_.searchByCodeAsTyped || searchPanel_->isHidden() || mode() == EditMode::Add)
        return;
    runCommand([this] {
        if (searchByCode_->isChecked())
            list_.locateIgnoringCase(connection(), config_.keyColumn, searchText_->text());
        else
            list_.locatePrefix(connection(), config_.nameColumn, searchText_->text());
        showCurrent();
    });
}

void RegisterWindow::focusAfter(QWidget* field)
{
    const qsizetype at = enterOrder_.indexOf(field);
    for (qsizetype i = at + 1; i < enterOrder_.size(); ++i) {
        if (!enterOrder_[i]->isHidden() && enterOrder_[i]->isEnabled()) {
            enterOrder_[i]->setFocus();
            return;
        }
    }
    if (config_.enterFromLast == RegisterConfig::EnterFromLast::ToFirst)
        codeField()->setFocus();
    else if (mode() != EditMode::Normal)
        toolbar_->save->setFocus();
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == searchText_) {
        if (IsEnterKey(event)) {
            finishSearch();
            return true;
        }
        return false;
    }
    QWidget* field = qobject_cast<QWidget*>(watched);
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        edit && qobject_cast<QComboBox*>(edit->parentWidget()))
        field = edit->parentWidget();
    if (!enterOrder_.contains(field))
        return ChildWindow::eventFilter(watched, event);
    if (IsEnterKey(event)) {
        if (field == fields_.value(config_.spreadFrom) && mode() == EditMode::Add) {
            const QString text = fieldText(config_.spreadFrom);
            if (!text.isEmpty())
                for (const QString& column : config_.spreadTo)
                    setFieldText(column, text);
        }
        focusAfter(field);
        return true;
    }
    if (event->type() == QEvent::FocusOut && field == codeField() && mode() == EditMode::Add) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a menu does not leave the field, and moving to
        // cancel must let the user give up the record.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !toolbar_->focusMovingToAbandon())
            checkCodeNotTaken();
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace vt
