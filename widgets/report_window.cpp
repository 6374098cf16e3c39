#include "widgets/report_window.h"

#include "data/clock.h"
#include "data/db_error.h"
#include "data/dialogs.h"
#include "report/report_export.h"
#include "report/table_report.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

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

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    return pushButton;
}

} // namespace

ReportWindow::ReportWindow(const ReportDefinition& definition, QWidget* parent)
    : ChildWindow(parent), definition_(definition), model_(new GridModel(definition.columns, this)),
      grid_(new QTableView(this))
{
    setWindowTitle(definition.title);
    setObjectName(definition.name);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    if (!definition.parameters.isEmpty()) {
        auto* form = new QFormLayout;
        for (const ReportParameter& parameter : definition.parameters) {
            QWidget* editor = editorFor(parameter, this);
            editors_.insert(parameter.name, editor);
            form->addRow(parameter.caption, editor);
        }
        top->addLayout(form);
        QPushButton* runButton = button(QStringLiteral("ประมวลผล"), "runButton", this);
        connect(runButton, &QPushButton::clicked, this, [this] { runCommand([this] { run(); }); });
        top->addWidget(runButton, 0, Qt::AlignBottom);
        if (definition.rerunOnChange)
            rerunOnChange();
    }
    top->addStretch();
    preview_ = button(QStringLiteral("แสดงก่อนพิมพ์"), "previewButton", this);
    print_ = button(QStringLiteral("พิมพ์"), "printButton", this);
    export_ = button(QStringLiteral("ส่งออก"), "exportButton", this);
    QPushButton* closeButton = button(QStringLiteral("เลิก"), "closeButton", this);
    for (QPushButton* each : {preview_, print_, export_, closeButton})
        top->addWidget(each, 0, Qt::AlignBottom);
    layout->addLayout(top);
    connect(preview_, &QPushButton::clicked, this, [this] { deliver(OutputMode::Preview); });
    connect(print_, &QPushButton::clicked, this, [this] { deliver(OutputMode::Print); });
    connect(export_, &QPushButton::clicked, this, [this] { exportRows(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    SetUpGrid(*grid_, *model_, GridSorting::ByHeader);
    grid_->setObjectName(QStringLiteral("grid"));
    layout->addWidget(grid_, 1);

    if (!definition.summed.isEmpty()) {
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
            sums_.append(label);
        }
        if (!definition.grandTotalCaption.isEmpty()) {
            grandTotal_ = new QLabel(ReportSumText(definition, -1, 0), this);
            grandTotal_->setObjectName(QStringLiteral("grandTotal"));
            grandTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grandTotal_->setMinimumWidth(sumWidth(grandTotal_));
            sumsRow->addWidget(new QLabel(definition.grandTotalCaption, this));
            sumsRow->addWidget(grandTotal_);
        }
        layout->addLayout(sumsRow);
    }
    preview_->setEnabled(false);
    print_->setEnabled(false);
    export_->setEnabled(false);
    resize(900, 560);
}

void ReportWindow::firstActivation()
{
    // Without parameters there is nothing to choose first.
    if (definition_.parameters.isEmpty())
        runCommand([this] { run(); });
}

bool ReportWindow::run()
{
    ReportValues values;
    for (const ReportParameter& parameter : definition_.parameters) {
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
    run_ = RunReport(definition_, connection(), values);
    model_->setRows(run_.rows);
    hasRun_ = true;
    for (QPushButton* each : {preview_, print_, export_})
        each->setEnabled(true);
    showSums();
    return true;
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
    if (const auto error = ExportReport(definition_, run_, *path))
        dialogs().error(*error);
}

void ReportWindow::showSums()
{
    const QList<double> sums = ReportSums(definition_, run_.rows);
    for (qsizetype i = 0; i < sums_.size(); ++i)
        sums_.at(i)->setText(ReportSumText(definition_, i, sums.at(i)));
    if (grandTotal_)
        grandTotal_->setText(ReportSumText(definition_, -1, ReportGrandTotal(definition_, sums)));
}

void ReportWindow::deliver(OutputMode mode)
{
    if (hasRun_)
        output().deliver(LayOutReport(definition_, run_.rows, run_.heading), mode, QString());
}

void OpenReport(const ReportDefinition& definition, const std::function<void(QWidget*)>& showWindow)
{
    if (!definition.straightToPreview) {
        showWindow(new ReportWindow(definition));
        return;
    }
    try {
        // Opened for this report only; the rows are read completely, so it closes at once.
        Connection connection;
        ReportValues values;
        for (const ReportParameter& parameter : definition.parameters)
            values.insert(parameter.name, parameter.initial ? parameter.initial() : QString());
        const ReportRun run = RunReport(definition, connection, values);
        output().deliver(LayOutReport(definition, run.rows, run.heading), OutputMode::Preview, QString());
    } catch (const DbError& error) {
        dialogs().error(error.engineText());
    }
}

} // namespace vt
