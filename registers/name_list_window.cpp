#include "registers/name_list_window.h"

#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/table_statements.h"
#include "registers/register_texts.h"
#include "widgets/buttons.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vt {

namespace texts = register_texts;

namespace {

const QString kId = QStringLiteral("auto_no");

// A missing name compares as the empty text, never as SQL's null.
QString nameValue(const QString& name)
{
    return name.isNull() ? QStringLiteral("") : name;
}

QTableView* makeNameGrid(GridModel& model, const QString& objectName, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(objectName);
    SetUpGrid(*grid, model);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Rows reach the grid a batch at a time as it scrolls; the list's current row may lie further on.
void reachRow(GridModel& model, int row)
{
    while (row >= model.rowCount() && model.canFetchMore())
        model.fetchMore();
}

} // namespace

NameListWindow::NameListWindow(NameListConfig config, QWidget* parent)
    : ChildWindow(parent), config_(std::move(config))
{
    setWindowTitle(config_.caption);

    RecordToolbar::Setup setup;
    setup.remove.caption = QStringLiteral("&ลบ");
    setup.close.caption = QStringLiteral("เลิก");
    toolbar_ = new RecordToolbar(setup, this);
    auto* searchButton = MakeButton(QStringLiteral("? ค้นหา"), QStringLiteral("searchButton"));
    toolbar_->addBrowseButton(searchButton);

    auto* main = new QWidget(this);
    name_ = new QLineEdit(main);
    name_->setObjectName(QStringLiteral("name"));
    name_->setMaxLength(50);
    name_->installEventFilter(this);
    gridModel_ = new GridModel({{config_.nameCaption, config_.nameColumn}}, this);
    grid_ = makeNameGrid(*gridModel_, QStringLiteral("grid"), main);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(config_.nameCaption, main));
    nameRow->addWidget(name_, 1);
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addLayout(nameRow);
    mainLayout->addWidget(grid_, 1);

    searchPanel_ = new QWidget(this);
    searchPanel_->setObjectName(QStringLiteral("searchPanel"));
    searchPanel_->setAutoFillBackground(true);
    searchText_ = new QLineEdit(searchPanel_);
    searchText_->setObjectName(QStringLiteral("searchText"));
    searchText_->installEventFilter(this);
    backButton_ = MakeButton(QStringLiteral("กลับ"), QStringLiteral("backButton"), searchPanel_);
    searchModel_ = new GridModel({{QStringLiteral("ชื่อ"), config_.nameColumn}}, this);
    searchGrid_ = makeNameGrid(*searchModel_, QStringLiteral("searchGrid"), searchPanel_);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(texts::kSearchByName, searchPanel_));
    searchRow->addWidget(searchText_, 1);
    searchRow->addWidget(backButton_);
    auto* searchLayout = new QVBoxLayout(searchPanel_);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(searchGrid_, 1);
    searchPanel_->hide();

    auto* body = new QGridLayout;
    body->addWidget(main, 0, 0);
    body->addWidget(searchPanel_, 0, 0); // over the list while searching
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addLayout(body, 1);

    connect(toolbar_->add, &QPushButton::clicked, this, &NameListWindow::add);
    connect(toolbar_->edit, &QPushButton::clicked, this, &NameListWindow::edit);
    connect(toolbar_->remove, &QPushButton::clicked, this, &NameListWindow::remove);
    connect(toolbar_->refresh, &QPushButton::clicked, this, &NameListWindow::refresh);
    connect(searchButton, &QPushButton::clicked, this, &NameListWindow::openSearch);
    connect(toolbar_->cancel, &QPushButton::clicked, this, &NameListWindow::cancel);
    connect(toolbar_->save, &QPushButton::clicked, this, &NameListWindow::save);
    connect(toolbar_->close, &QPushButton::clicked, this, &QWidget::close);
    connect(backButton_, &QPushButton::clicked, this, &NameListWindow::closeSearch);
    connect(toolbar_->first, &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(toolbar_->prior, &QToolButton::clicked, this, [this] { moveTo(list_.current() - 1); });
    connect(toolbar_->next, &QToolButton::clicked, this, [this] { moveTo(list_.current() + 1); });
    connect(toolbar_->last, &QToolButton::clicked, this, [this] { moveTo(list_.size() - 1); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int row = current.row();
                if (!gridFollowsList_ && row >= 0 && row != list_.current())
                    moveTo(row);
            });
    connect(searchGrid_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { searchText_->setText(index.data().toString()); });

    setMode(EditMode::Normal);
    resize(420, 420);
}

void NameListWindow::firstActivation()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->move(35, 15);
    setMode(EditMode::Normal);
    reload();
    list_.last();
    showCurrent();
}

void NameListWindow::setMode(EditMode mode)
{
    toolbar_->setMode(mode);
    const bool normal = mode == EditMode::Normal;
    toolbar_->setEnabled(true);
    grid_->setEnabled(normal);
    name_->setReadOnly(normal);
}

void NameListWindow::reload()
{
    list_.load(Sql(connection())
                   .add(QStringLiteral(" select * from %1 ").arg(config_.table))
                   .add(QStringLiteral(" order by %1 ").arg(config_.nameColumn))
                   .open());
    // Refilling the grid must not move the list (nor overwrite what is being typed).
    const QScopedValueRollback quiet(gridFollowsList_, true);
    gridModel_->setRows(list_.rows());
    searchModel_->setRows(list_.rows());
}

void NameListWindow::showCurrent()
{
    name_->setText(list_.text(config_.nameColumn));
    if (list_.hasCurrent()) {
        const QScopedValueRollback quiet(gridFollowsList_, true);
        reachRow(*gridModel_, list_.current());
        grid_->selectRow(list_.current());
    }
}

void NameListWindow::moveTo(int row)
{
    list_.setCurrent(row);
    showCurrent();
}

void NameListWindow::add()
{
    setMode(EditMode::Add);
    name_->clear();
    name_->setFocus();
}

Sql NameListWindow::stillThere(qlonglong id)
{
    Sql select(connection());
    select.add(QStringLiteral(" select %1 from %2 ").arg(config_.nameColumn, config_.table))
        .add(QStringLiteral(" where auto_no =:pauto "))
        .bind(QStringLiteral("pauto"), id);
    return select;
}

void NameListWindow::verifyCurrentRow()
{
    const Rows stored = stillThere(list_.value(kId).toLongLong()).open();
    if (stored.isEmpty())
        throw DbError(DbErrorKind::DeletedByOtherUser,
                      NamedRefusal(lock_texts::kDeletedByOther, list_.text(config_.nameColumn)));
    if (stored.text(0, config_.nameColumn) != list_.text(config_.nameColumn))
        throw DbError(DbErrorKind::ChangedByOtherUser, lock_texts::kChangedByOther);
}

void NameListWindow::edit()
{
    runCommand([this] {
        for (;;) {
            if (!list_.hasCurrent())
                return;
            const std::optional<ConflictOutcome> outcome =
                RetryOnLockConflict(RecordOperation::Edit, [this] { verifyCurrentRow(); });
            if (!outcome)
                break;
            if (*outcome != ConflictOutcome::RefreshAndRetry)
                return;
            // Editing is taken up again only on the same record, as it now stands.
            const qlonglong id = list_.value(kId).toLongLong();
            const int row = list_.current();
            reload();
            const bool stillThere = list_.locateId(kId, id);
            if (!stillThere)
                list_.setCurrent(row);
            showCurrent();
            if (!stillThere)
                return;
        }
        setMode(EditMode::Edit);
        editedRow_ = list_.current();
        editedId_ = list_.value(kId).toLongLong();
        editedName_ = list_.text(config_.nameColumn);
        name_->setFocus();
    });
}

bool NameListWindow::insertRow()
{
    return !RetryOnLockConflict(RecordOperation::Post, [this] {
        InsertStatement(connection(), config_.table, {{config_.nameColumn, name_->text()}}).exec();
    });
}

bool NameListWindow::updateRow()
{
    const std::optional<ConflictOutcome> outcome = RetryOnLockConflict(RecordOperation::Edit, [this] {
        // Rows written by other programs may hold no name at all.
        Sql update(connection());
        update.add(QStringLiteral(" update %1 ").arg(config_.table))
            .add(QStringLiteral(" set "))
            .add(QStringLiteral(" %1=:p%1 ").arg(config_.nameColumn))
            .add(QStringLiteral(" where auto_no =:pauto "))
            .add(QStringLiteral(" and coalesce(%1, '') =:o%1 ").arg(config_.nameColumn))
            .bind(QStringLiteral("p") + config_.nameColumn, name_->text())
            .bind(QStringLiteral("pauto"), editedId_)
            .bind(QStringLiteral("o") + config_.nameColumn, nameValue(editedName_));
        Sql check = stillThere(editedId_);
        ExecOptimistic(update, check);
    });
    if (!outcome)
        return true;
    if (*outcome != ConflictOutcome::RefreshAndRetry)
        return false;
    reload();
    if (list_.locateId(kId, editedId_)) {
        // The user sees the other change and may save again over it, keeping what was typed.
        editedRow_ = list_.current();
        editedName_ = list_.text(config_.nameColumn);
        const QScopedValueRollback quiet(gridFollowsList_, true);
        reachRow(*gridModel_, editedRow_);
        grid_->selectRow(editedRow_);
    } else {
        list_.setCurrent(editedRow_);
        setMode(EditMode::Normal);
        showCurrent();
    }
    return false;
}

void NameListWindow::save()
{
    if (name_->text().trimmed().isEmpty()) {
        dialogs().information(texts::kMissingName);
        name_->setFocus();
        return;
    }
    runCommand([this] {
        const bool adding = mode() == EditMode::Add;
        if (!(adding ? insertRow() : updateRow()))
            return;
        reload();
        if (adding)
            list_.last();
        else
            list_.setCurrent(editedRow_);
        setMode(EditMode::Normal);
        showCurrent();
    });
}

void NameListWindow::cancel()
{
    setMode(EditMode::Normal);
    showCurrent();
}

void NameListWindow::remove()
{
    if (!list_.hasCurrent() || !dialogs().question(texts::kDeleteQuestion))
        return;
    runCommand([this] {
        const qlonglong id = list_.value(kId).toLongLong();
        const QString name = list_.text(config_.nameColumn);
        const std::optional<ConflictOutcome> outcome = RetryOnLockConflict(RecordOperation::Delete, [&] {
            Sql remove(connection());
            remove.add(QStringLiteral(" delete from %1 ").arg(config_.table))
                .add(QStringLiteral(" where auto_no =:pauto "))
                .add(QStringLiteral(" and coalesce(%1, '') =:o%1 ").arg(config_.nameColumn))
                .bind(QStringLiteral("pauto"), id)
                .bind(QStringLiteral("o") + config_.nameColumn, nameValue(name));
            Sql check = stillThere(id);
            ExecOptimistic(remove, check);
        });
        if (outcome && *outcome != ConflictOutcome::RefreshAndAbort)
            return;
        reload();
        list_.last();
        showCurrent();
    });
}

void NameListWindow::refresh()
{
    runCommand([this] {
        const int row = list_.current();
        reload();
        list_.setCurrent(row);
        showCurrent();
    });
}

void NameListWindow::checkNameNotTaken()
{
    runCommand([this] {
        const bool taken =
            !Sql(connection())
                 .add(QStringLiteral(" select auto_no from %1 ").arg(config_.table))
                 .add(QStringLiteral(" where lower(%1) = lower(:pname) ").arg(config_.nameColumn))
                 .bind(QStringLiteral("pname"), name_->text())
                 .open()
                 .isEmpty();
        if (taken)
            dialogs().information(texts::kDuplicateCode);
        else
            toolbar_->save->setFocus();
    });
}

void NameListWindow::openSearch()
{
    toolbar_->setEnabled(false);
    searchPanel_->show();
    searchPanel_->raise();
    searchText_->clear();
    searchText_->setFocus();
}

void NameListWindow::findInSearch()
{
    list_.locatePrefix(config_.nameColumn, searchText_->text());
    showCurrent();
    backButton_->setFocus();
}

void NameListWindow::closeSearch()
{
    searchPanel_->hide();
    setMode(EditMode::Normal);
}

bool NameListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnterKey(event)) {
        if (watched == searchText_) {
            findInSearch();
            return true;
        }
        if (watched == name_) {
            if (mode() != EditMode::Normal)
                checkNameNotTaken();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

TRef_Nation::TRef_Nation(QWidget* parent)
    : NameListWindow({QStringLiteral(" ตารางสัญชาติ"), QStringLiteral("nation"), QStringLiteral("nation_name"),
                      QStringLiteral("ชื่อสัญชาติ")},
                     parent)
{
}

TRef_Country::TRef_Country(QWidget* parent)
    : NameListWindow({QStringLiteral(" ตารางประเทศ"), QStringLiteral("country"),
                      QStringLiteral("country_name"), QStringLiteral("ชื่อประเทศ")},
                     parent)
{
}

} // namespace vt
