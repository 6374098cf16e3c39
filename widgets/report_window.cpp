#include "widgets/report_window.h"

#include "data/conversion_error.h"
#include "data/db_error.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/tovifunc.h"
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
#include <algorithm>

namespace vt {

namespace {

QWidget* editorFor(const ReportParameter& parameter, QWidget* parent)
{
    const QString initial = parameter.initial ? parameter.initial() : QString();
    QWidget* editor = nullptr;
    if (parameter.kind == ReportParameter::Kind::Choice) {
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

QString editorText(const QWidget* editor)
{
    if (const auto* box = qobject_cast<const QComboBox*>(editor))
        return box->currentText();
    return static_cast<const QLineEdit*>(editor)->text();
}

bool isDate(const QString& text)
{
    try {
        return IsValidDayOfMonth(text);
    } catch (const ConversionError&) {
        return false;
    }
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
        for (const ReportParameter& parameter : definition.parameters) {
            if (parameter.fixed)
                continue;
            QWidget* editor = editorFor(parameter, this);
            editors_.insert(parameter.name, editor);
            form->addRow(parameter.caption, editor);
        }
        top->addLayout(form);
        QPushButton* runButton = button(definition.runCaption, "runButton", this);
        connect(runButton, &QPushButton::clicked, this, [this] { runCommand([this] { run(); }); });
        top->addWidget(runButton, 0, Qt::AlignBottom);
    }
    top->addStretch();
    for (const ReportButton& output : definition.buttons) {
        auto* pushButton = new QPushButton(output.caption, this);
        pushButton->setObjectName(output.name);
        connect(pushButton, &QPushButton::clicked, this, [this, output] { deliver(output); });
        top->addWidget(pushButton, 0, Qt::AlignBottom);
        outputButtons_.append(pushButton);
    }
    QPushButton* closeButton = button(definition.closeCaption, "closeButton", this);
    top->addWidget(closeButton, 0, Qt::AlignBottom);
    layout->addLayout(top);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    SetUpGrid(*grid_, *model_, GridSorting::ByHeader);
    grid_->setObjectName(QStringLiteral("grid"));
    layout->addWidget(grid_, 1);

    if (!definition.windowTotals.isEmpty()) {
        auto* totalsRow = new QHBoxLayout;
        totalsRow->addStretch();
        for (const ReportTotal& total : definition.windowTotals) {
            auto* label = new QLabel(this);
            label->setObjectName(total.name);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            totalsRow->addWidget(new QLabel(total.caption, this));
            totalsRow->addWidget(label);
            sums_.append(label);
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
            sumsRow->addWidget(new QLabel(at >= 0 ? definition.columns.at(at).caption : column, this));
            sumsRow->addWidget(label);
            sums_.append(label);
        }
        layout->addLayout(sumsRow);
    }
    showOutputButtons();
    resize(900, 560);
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

bool ReportWindow::run()
{
    ReportValues values;
    for (const ReportParameter& parameter : definition_.parameters) {
        if (parameter.fixed) {
            values.insert(parameter.name, ValueWithoutEditor(parameter, fixed_));
            continue;
        }
        QWidget* editor = editors_.value(parameter.name);
        const QString text = editorText(editor);
        if (parameter.kind == ReportParameter::Kind::Date && !isDate(text)) {
            dialogs().warning(kReportDateRefused + parameter.caption);
            editor->setFocus();
            return false;
        }
        values.insert(parameter.name, text);
    }
    rows_ = definition_.query(connection(), values);
    values_ = values;
    model_->setRows(rows_);
    hasRun_ = true;
    showOutputButtons();
    showSums();
    return true;
}

void ReportWindow::showOutputButtons()
{
    for (QPushButton* output : std::as_const(outputButtons_)) {
        if (definition_.buttonsNeedRows)
            output->setVisible(!rows_.isEmpty());
        else
            output->setEnabled(hasRun_);
    }
}

void ReportWindow::showSums()
{
    const QList<double> sums = ReportSums(definition_, rows_);
    if (!definition_.windowTotals.isEmpty()) {
        for (qsizetype i = 0; i < sums_.size(); ++i)
            sums_.at(i)->setText(AmountText(definition_.windowTotals.at(i).value(sums)));
        return;
    }
    for (qsizetype i = 0; i < sums_.size(); ++i) {
        const qsizetype at = ColumnPosition(definition_, definition_.summed.at(i));
        sums_.at(i)->setText(at >= 0 && definition_.columns.at(at).isNumber()
                                 ? definition_.columns.at(at).text(sums.at(i))
                                 : QString::number(sums.at(i)));
    }
}

void ReportWindow::deliver(const ReportButton& button)
{
    if (hasRun_)
        output().deliver(LayOutReport(definition_, rows_, {values_, button.style}), button.mode, QString());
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
        output().deliver(LayOutReport(definition, definition.query(connection, values), {values}),
                         OutputMode::Preview, QString());
    } catch (const DbError& error) {
        dialogs().error(error.engineText());
    }
}

} // namespace vt
