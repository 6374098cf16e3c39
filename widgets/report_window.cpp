#include "widgets/report_window.h"

#include "data/clock.h"
#include "data/db_error.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "report/report_export.h"
#include "report/table_report.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/report_chart.h"
#include "widgets/report_pick_panel.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace vt {

namespace {

QComboBox* typedBox(const QStringList& items, const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    // A text outside the list is shown as typed.
    box->setCurrentText(text);
    box->setObjectName(name);
    return box;
}

// A month box and a Buddhist-era year box side by side; both take typed text.
QWidget* monthEditor(const QString& initial, QWidget* parent)
{
    auto* editor = new QWidget(parent);
    auto* row = new QHBoxLayout(editor);
    row->setContentsMargins(0, 0, 0, 0);
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months.append(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    QStringList years;
    for (int year = 2539; year <= Clock::today().year() + 543 + 1; ++year)
        years.append(QString::number(year));
    QComboBox* monthBox = typedBox(months, MonthOf(initial), QStringLiteral("monthBox"), editor);
    row->addWidget(monthBox);
    editor->setFocusProxy(monthBox);
    row->addWidget(new QLabel(QStringLiteral("พ.ศ."), editor));
    row->addWidget(typedBox(years, YearOf(initial), QStringLiteral("yearBox"), editor));
    row->addStretch();
    return editor;
}

QWidget* editorFor(const ReportParameter& parameter, QWidget* parent)
{
    const QString initial = parameter.initial ? parameter.initial() : QString();
    QWidget* editor = nullptr;
    if (parameter.kind == ReportParameter::Kind::Month) {
        editor = monthEditor(initial, parent);
    } else if (parameter.kind == ReportParameter::Kind::Choice) {
        auto* box = new QComboBox(parent);
        box->addItems(parameter.choices);
        if (!initial.isEmpty())
            box->setCurrentText(initial);
        editor = box;
    } else {
        auto* field = new QLineEdit(parent);
        if (parameter.kind == ReportParameter::Kind::Date)
            field->setInputMask(QStringLiteral("99/99/9999"));
        field->setText(initial);
        editor = field;
    }
    editor->setObjectName(parameter.name);
    return editor;
}

QString editorText(const ReportParameter& parameter, const QWidget* editor)
{
    if (parameter.kind == ReportParameter::Kind::Month) {
        const QString month = editor->findChild<QComboBox*>(QStringLiteral("monthBox"))->currentText();
        const QString year = editor->findChild<QComboBox*>(QStringLiteral("yearBox"))->currentText();
        const QString value = ReportMonth(month, year);
        return value.isEmpty() ? month + QLatin1Char('/') + year : value;
    }
    if (const auto* box = qobject_cast<const QComboBox*>(editor))
        return box->currentText();
    return static_cast<const QLineEdit*>(editor)->text();
}

// Room for a sum in the hundred millions, so that a new sum never pushes the line about.
int sumWidth(const QWidget* label)
{
    return label->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999.99"));
}

// A parameter the window shows no editor for: the menu's value, else the initial value, else the
// first choice.
QString ValueWithoutEditor(const ReportParameter& parameter, const ReportValues& fixed)
{
    if (fixed.contains(parameter.name))
        return fixed.value(parameter.name);
    if (parameter.initial)
        return parameter.initial();
    return parameter.choices.value(0);
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    return pushButton;
}

} // namespace

ReportWindow::ReportWindow(const ReportDefinition& definition, QWidget* parent, ReportValues fixed)
    : ChildWindow(parent), definition_(definition), fixed_(std::move(fixed)),
      model_(new GridModel(definition.columns, this)), grid_(new QTableView(this))
{
    setWindowTitle(ReportTitle(definition, fixed_));
    setObjectName(definition.name);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    if (hasChoices()) {
        auto* form = new QFormLayout;
        form_ = form;
        for (const ReportParameter& parameter : definition.parameters) {
            if (parameter.fixed)
                continue;
            QWidget* editor = editorFor(parameter, this);
            editors_.insert(parameter.name, editor);
            auto* caption = new QLabel(parameter.caption, this);
            if (parameter.pickList)
                form->addRow(caption, withPickList(parameter, editor));
            else
                form->addRow(caption, editor);
            if (parameter.captionFor)
                captions_.insert(parameter.name, caption);
            if (parameter.shownWhen)
                conditionalRows_.insert(parameter.name, caption);
            if (auto* box = qobject_cast<QComboBox*>(editor)) {
                connect(box, &QComboBox::currentIndexChanged, this, [this] { followCaptions(); });
                if (!parameter.clears.isEmpty())
                    connect(box, &QComboBox::currentIndexChanged, this, [this, cleared = parameter.clears] {
                        if (auto* field = qobject_cast<QLineEdit*>(editors_.value(cleared)))
                            field->clear();
                    });
                if (parameter.runsOnChange)
                    connect(box, &QComboBox::currentIndexChanged, this,
                            [this] { runCommand([this] { run(); }); });
            } else if (auto* field = qobject_cast<QLineEdit*>(editor); field && parameter.runsOnChange) {
                connect(field, &QLineEdit::returnPressed, this, [this] { runCommand([this] { run(); }); });
            }
        }
        followCaptions();
        followSetValues();
        top->addLayout(form);
        QPushButton* runButton = button(definition.runCaption, "runButton", this);
        connect(runButton, &QPushButton::clicked, this, [this] { runCommand([this] { run(); }); });
        top->addWidget(runButton, 0, Qt::AlignBottom);
        if (definition.rerunOnChange)
            rerunOnChange();
    }
    top->addStretch();
    for (const ReportButton& output : definition.buttons) {
        QPushButton* pushButton = button(output.caption, "", this);
        pushButton->setObjectName(output.name);
        connect(pushButton, &QPushButton::clicked, this, [this, output] { deliver(output); });
        top->addWidget(pushButton, 0, Qt::AlignBottom);
        outputButtons_.append(pushButton);
    }
    QPushButton* exportButton = button(QStringLiteral("ส่งออก"), "exportButton", this);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportRows(); });
    top->addWidget(exportButton, 0, Qt::AlignBottom);
    outputButtons_.append(exportButton);
    QPushButton* closeButton = button(definition.closeCaption, "closeButton", this);
    top->addWidget(closeButton, 0, Qt::AlignBottom);
    layout->addLayout(top);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    for (ReportPickPanel* panel : std::as_const(pickPanels_))
        layout->addWidget(panel, 1);

    SetUpGrid(*grid_, *model_, GridSorting::ByHeader);
    grid_->setObjectName(QStringLiteral("grid"));
    for (qsizetype column = 0; column < definition.columns.size(); ++column)
        grid_->setColumnHidden(static_cast<int>(column), !definition.columns.at(column).showsInGrid());
    if (definition.cellCopy) {
        connect(grid_, &QTableView::clicked, this,
                [this](const QModelIndex& index) { copyCell(index, false); });
        connect(grid_, &QTableView::doubleClicked, this,
                [this](const QModelIndex& index) { copyCell(index, true); });
    }
    if (definition.chart) {
        // The figures beside the rows they come from; the user may move the border.
        auto* split = new QSplitter(Qt::Horizontal, this);
        chartView_ = new QChartView(split);
        chartView_->setObjectName(QStringLiteral("chart"));
        chartView_->setRenderHint(QPainter::Antialiasing);
        chartView_->setMinimumWidth(320);
        split->addWidget(grid_);
        split->addWidget(chartView_);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        layout->addWidget(split, 1);
    } else {
        layout->addWidget(grid_, 1);
    }
    if (!definition.legend.isEmpty()) {
        auto* legend = new QLabel(definition.legend, this);
        legend->setObjectName(QStringLiteral("legend"));
        layout->addWidget(legend);
    }
    if (definition.note) {
        note_ = new QLabel(this);
        note_->setObjectName(QStringLiteral("note"));
        note_->hide();
        layout->addWidget(note_);
    }
    if (!definition.counted.isEmpty()) {
        auto* countsRow = new QHBoxLayout;
        for (const ReportCount& count : definition.counted) {
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("count_%1").arg(figures_.size()));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            countsRow->addWidget(new QLabel(count.caption, this));
            countsRow->addWidget(label);
            if (!count.unit.isEmpty())
                countsRow->addWidget(new QLabel(count.unit, this));
            figures_.insert(label->objectName(), label);
        }
        countsRow->addStretch();
        layout->addLayout(countsRow);
    }

    if (!definition.windowTotals.isEmpty()) {
        auto* totalsRow = new QHBoxLayout;
        totalsRow->addStretch();
        // One line per panel, each under its caption; figures without a panel on the last line.
        QHash<QString, QHBoxLayout*> panels;
        for (const ReportTotal& total : definition.windowTotals) {
            QHBoxLayout* row = totalsRow;
            if (!total.panel.isEmpty()) {
                row = panels.value(total.panel);
                if (!row) {
                    auto* box = new QGroupBox(total.panel, this);
                    row = new QHBoxLayout(box);
                    row->addStretch();
                    panels.insert(total.panel, row);
                    layout->addWidget(box);
                }
            }
            auto* label = new QLabel(AmountText(0), this);
            label->setObjectName(total.name);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setMinimumWidth(sumWidth(label));
            row->addWidget(new QLabel(total.caption, this));
            row->addWidget(label);
            figures_.insert(total.name, label);
        }
        layout->addLayout(totalsRow);
    } else if (!definition.summed.isEmpty()) {
        auto* sumsRow = new QHBoxLayout;
        sumsRow->addStretch();
        sumsRow->addWidget(new QLabel(definition.endCaption, this));
        for (const QString& column : definition.summed) {
            const qsizetype at = ColumnPosition(definition, column);
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("sum_") + column);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setMinimumWidth(sumWidth(label));
            sumsRow->addWidget(new QLabel(at >= 0 ? definition.columns.at(at).caption : column, this));
            sumsRow->addWidget(label);
            figures_.insert(label->objectName(), label);
        }
        if (!definition.grandTotalCaption.isEmpty()) {
            auto* grandTotal = new QLabel(ReportSumText(definition, -1, 0), this);
            grandTotal->setObjectName(QStringLiteral("grandTotal"));
            grandTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grandTotal->setMinimumWidth(sumWidth(grandTotal));
            sumsRow->addWidget(new QLabel(definition.grandTotalCaption, this));
            sumsRow->addWidget(grandTotal);
            figures_.insert(grandTotal->objectName(), grandTotal);
        }
        layout->addLayout(sumsRow);
    }
    showOutputButtons();
    resize(definition.chart ? 1200 : 900, 560);
}

QLayout* ReportWindow::withPickList(const ReportParameter& parameter, QWidget* editor)
{
    auto* row = new QHBoxLayout;
    row->addWidget(editor, 1);
    QPushButton* open = button(parameter.pickList->buttonCaption, "", this);
    open->setObjectName(parameter.name + QStringLiteral("Pick"));
    row->addWidget(open);
    auto* panel = new ReportPickPanel(*parameter.pickList, parameter.name, this);
    panel->hide();
    pickPanels_.append(panel);
    auto* field = qobject_cast<QLineEdit*>(editor);
    connect(open, &QPushButton::clicked, this, [this, panel, &parameter] {
        runCommand([this, panel, &parameter] {
            panel->setRows(parameter.pickList->rows(connection()));
            panel->show();
            panel->grid()->setFocus();
        });
    });
    connect(panel, &ReportPickPanel::clicked, this, [field](const QString& value) {
        if (field)
            field->setText(value);
    });
    connect(panel, &ReportPickPanel::back, this, [this, field, panel](const QString& value) {
        if (field && !value.isEmpty())
            field->setText(value);
        panel->hide();
        runCommand([this] { run(); });
    });
    return row;
}

void ReportWindow::followSetValues()
{
    for (const ReportParameter& parameter : definition_.parameters) {
        auto* field = qobject_cast<QLineEdit*>(editors_.value(parameter.name));
        if (!parameter.sets || !field)
            continue;
        // Only what the user enters: a value set by the program leaves the others as they are.
        connect(field, &QLineEdit::textEdited, this, [this, &parameter](const QString& text) {
            if (!IsReportValue(parameter, text))
                return;
            const ReportValues set = parameter.sets(text);
            for (auto it = set.cbegin(); it != set.cend(); ++it)
                if (auto* other = qobject_cast<QLineEdit*>(editors_.value(it.key())))
                    other->setText(it.value());
        });
    }
}

bool ReportWindow::hasChoices() const
{
    return std::any_of(definition_.parameters.cbegin(), definition_.parameters.cend(),
                       [](const ReportParameter& parameter) { return !parameter.fixed; });
}

void ReportWindow::firstActivation()
{
    // Without parameters there is nothing to choose first.
    if (!hasChoices())
        runCommand([this] { run(); });
}

ReportValues ReportWindow::currentValues() const
{
    ReportValues values;
    for (const ReportParameter& parameter : definition_.parameters) {
        const QWidget* editor = editors_.value(parameter.name);
        values.insert(parameter.name,
                      editor ? editorText(parameter, editor) : ValueWithoutEditor(parameter, fixed_));
    }
    return values;
}

void ReportWindow::followCaptions()
{
    const ReportValues values = currentValues();
    for (const ReportParameter& parameter : definition_.parameters) {
        if (QLabel* caption = captions_.value(parameter.name))
            caption->setText(parameter.captionFor(values));
        if (QLabel* row = conditionalRows_.value(parameter.name))
            form_->setRowVisible(row, parameter.shownWhen(values));
    }
}

void ReportWindow::copyCell(const QModelIndex& index, bool andRun)
{
    const CellCopy& copy = *definition_.cellCopy;
    auto* field = qobject_cast<QLineEdit*>(editors_.value(copy.parameter));
    if (!field || !index.isValid())
        return;
    const QString clicked = definition_.columns.at(index.column()).column;
    QString copied = andRun ? copy.doubleClickColumn : copy.copiedFor.value(clicked, copy.column);
    if (copy.columnFor && !andRun)
        copied = copy.columnFor(currentValues());
    if (copied.isEmpty())
        return;
    field->setText(model_->value(index.row(), copied).toString());
    if (andRun)
        runCommand([this] { run(); });
}

namespace {

// The wait cursor, and the report's busy caption where it has one, for as long as a query runs,
// whether it ends normally or with an error.
class BusyCaption
{
public:
    BusyCaption(QWidget* window, const QString& caption) : window_(window), before_(window->windowTitle())
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!caption.isEmpty())
            window_->setWindowTitle(caption);
    }
    ~BusyCaption()
    {
        window_->setWindowTitle(before_);
        QGuiApplication::restoreOverrideCursor();
    }
    BusyCaption(const BusyCaption&) = delete;
    BusyCaption& operator=(const BusyCaption&) = delete;

private:
    QWidget* window_;
    QString before_;
};

} // namespace

bool ReportWindow::run()
{
    ReportValues values;
    for (const ReportParameter& parameter : definition_.parameters) {
        if (parameter.fixed) {
            values.insert(parameter.name, ValueWithoutEditor(parameter, fixed_));
            continue;
        }
        QWidget* editor = editors_.value(parameter.name);
        const QString text = editorText(parameter, editor);
        if (!IsReportValue(parameter, text)) {
            dialogs().warning(
                (parameter.kind == ReportParameter::Kind::Month ? kReportMonthRefused : kReportDateRefused) +
                parameter.caption);
            editor->setFocus();
            return false;
        }
        values.insert(parameter.name, text);
    }
    {
        const BusyCaption busy(this, definition_.busyTitle);
        run_ = RunReport(definition_, connection(), values);
    }
    if (!definition_.titleAfterRun.isEmpty())
        setWindowTitle(definition_.titleAfterRun);
    values_ = values;
    model_->setRows(run_.rows);
    hasRun_ = true;
    showOutputButtons();
    showSums();
    showChart();
    return true;
}

void ReportWindow::showChart()
{
    if (!chartView_)
        return;
    QChart* before = chartView_->chart();
    chartView_->setChart(NewReportChart(*definition_.chart, definition_.chart->data(run_.rows, run_.values)));
    // The view gives up the chart it showed without freeing it.
    delete before;
}

void ReportWindow::showOutputButtons()
{
    for (QPushButton* output : std::as_const(outputButtons_)) {
        if (definition_.buttonsNeedRows)
            output->setVisible(!run_.rows.isEmpty());
        else
            output->setEnabled(hasRun_);
    }
}

void ReportWindow::rerunOnChange()
{
    const auto again = [this] {
        if (hasRun_)
            runCommand([this] { run(); });
    };
    for (QWidget* editor : std::as_const(editors_)) {
        for (QComboBox* box : editor->findChildren<QComboBox*>())
            connect(box, &QComboBox::activated, this, again);
        if (auto* box = qobject_cast<QComboBox*>(editor))
            connect(box, &QComboBox::activated, this, again);
        for (QLineEdit* field : editor->findChildren<QLineEdit*>())
            connect(field, &QLineEdit::editingFinished, this, again);
        if (auto* field = qobject_cast<QLineEdit*>(editor))
            connect(field, &QLineEdit::editingFinished, this, again);
    }
}

void ReportWindow::exportRows()
{
    if (!hasRun_)
        return;
    const auto path = dialogs().saveFileName(
        QStringLiteral("ส่งออก"), definition_.title.trimmed() + QStringLiteral(".xlsx"), ExportFileFilter());
    if (!path)
        return;
    if (!ExportFormatOf(*path)) {
        dialogs().warning(kExportKindRefused);
        return;
    }
    if (ExportFormatOf(*path) == ExportFormat::Pdf)
        DrawReportChart(definition_, run_);
    if (const auto error = ExportReport(definition_, run_, *path))
        dialogs().error(*error);
}

void ReportWindow::showSums()
{
    for (const ReportFigure& figure : ReportFigures(definition_, run_.rows))
        if (QLabel* label = figures_.value(figure.name))
            label->setText(figure.text);
    if (note_) {
        note_->setText(run_.note);
        note_->setVisible(!run_.note.isEmpty());
    }
}

void ReportWindow::deliver(const ReportButton& button)
{
    if (!hasRun_)
        return;
    DrawReportChart(definition_, run_);
    output().deliver(ReportDocument(definition_, run_.rows,
                                    {values_, button.style, run_.heading, button.printedColumns,
                                     button.printTitle, run_.chart}),
                     button.mode, QString());
}

void OpenReport(const ReportDefinition& definition, const std::function<void(QWidget*)>& showWindow,
                const ReportValues& fixed)
{
    if (!definition.straightToPreview) {
        showWindow(new ReportWindow(definition, nullptr, fixed));
        return;
    }
    try {
        // Opened for this report only; the rows are read completely, so it closes at once.
        Connection connection;
        ReportValues values;
        for (const ReportParameter& parameter : definition.parameters)
            values.insert(parameter.name, ValueWithoutEditor(parameter, fixed));
        ReportRun run = RunReport(definition, connection, values);
        DrawReportChart(definition, run);
        output().deliver(ReportDocument(definition, run.rows,
                                        {values, ReportStyle::Detailed, run.heading, {}, {}, run.chart}),
                         OutputMode::Preview, QString());
    } catch (const DbError& error) {
        dialogs().error(error.engineText());
    }
}

} // namespace vt
