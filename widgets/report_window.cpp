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
            if (parameter.hidden)
                continue;
            QWidget* editor = editorFor(parameter, this);
            editors_.insert(parameter.name, editor);
            auto* caption = new QLabel(parameter.caption, this);
            form->addRow(caption, editor);
            if (parameter.captionFor)
                captions_.insert(parameter.name, caption);
            if (auto* box = qobject_cast<QComboBox*>(editor)) {
                connect(box, &QComboBox::currentIndexChanged, this, [this] { followCaptions(); });
                if (parameter.runsOnChange)
                    connect(box, &QComboBox::currentIndexChanged, this,
                            [this] { runCommand([this] { run(); }); });
            } else if (parameter.runsOnChange) {
                connect(static_cast<QLineEdit*>(editor), &QLineEdit::returnPressed, this,
                        [this] { runCommand([this] { run(); }); });
            }
        }
        followCaptions();
        top->addLayout(form);
        QPushButton* runButton = button(QStringLiteral("ประมวลผล"), "runButton", this);
        connect(runButton, &QPushButton::clicked, this, [this] { runCommand([this] { run(); }); });
        top->addWidget(runButton, 0, Qt::AlignBottom);
    }
    top->addStretch();
    preview_ = button(QStringLiteral("แสดงก่อนพิมพ์"), "previewButton", this);
    print_ = button(QStringLiteral("พิมพ์"), "printButton", this);
    QPushButton* closeButton = button(QStringLiteral("เลิก"), "closeButton", this);
    for (QPushButton* each : {preview_, print_, closeButton})
        top->addWidget(each, 0, Qt::AlignBottom);
    layout->addLayout(top);
    connect(preview_, &QPushButton::clicked, this, [this] { deliver(OutputMode::Preview); });
    connect(print_, &QPushButton::clicked, this, [this] { deliver(OutputMode::Print); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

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
    layout->addWidget(grid_, 1);
    if (!definition.legend.isEmpty()) {
        auto* legend = new QLabel(definition.legend, this);
        legend->setObjectName(QStringLiteral("legend"));
        layout->addWidget(legend);
    }
    if (!definition.counted.isEmpty()) {
        auto* countsRow = new QHBoxLayout;
        for (const ReportCount& count : definition.counted) {
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("count_%1").arg(counts_.size()));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            countsRow->addWidget(new QLabel(count.caption, this));
            countsRow->addWidget(label);
            counts_.append(label);
        }
        countsRow->addStretch();
        layout->addLayout(countsRow);
    }

    if (!definition.summed.isEmpty()) {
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
    preview_->setEnabled(false);
    print_->setEnabled(false);
    resize(900, 560);
}

void ReportWindow::firstActivation()
{
    // Without parameters there is nothing to choose first.
    if (definition_.parameters.isEmpty())
        runCommand([this] { run(); });
}

ReportValues ReportWindow::currentValues() const
{
    ReportValues values;
    for (const ReportParameter& parameter : definition_.parameters) {
        const QWidget* editor = editors_.value(parameter.name);
        values.insert(parameter.name,
                      editor ? editorText(editor) : (parameter.initial ? parameter.initial() : QString()));
    }
    return values;
}

void ReportWindow::followCaptions()
{
    const ReportValues values = currentValues();
    for (const ReportParameter& parameter : definition_.parameters)
        if (QLabel* caption = captions_.value(parameter.name))
            caption->setText(parameter.captionFor(values));
}

void ReportWindow::copyCell(const QModelIndex& index, bool andRun)
{
    const CellCopy& copy = *definition_.cellCopy;
    auto* field = qobject_cast<QLineEdit*>(editors_.value(copy.parameter));
    if (!field || !index.isValid())
        return;
    const QString clicked = definition_.columns.at(index.column()).column;
    const QString copied = andRun ? copy.doubleClickColumn : copy.copiedFor.value(clicked, copy.column);
    field->setText(model_->value(index.row(), copied).toString());
    if (andRun)
        runCommand([this] { run(); });
}

bool ReportWindow::run()
{
    const ReportValues values = currentValues();
    for (const ReportParameter& parameter : definition_.parameters) {
        QWidget* editor = editors_.value(parameter.name);
        if (editor && parameter.kind == ReportParameter::Kind::Date &&
            !isDate(values.value(parameter.name))) {
            dialogs().warning(kReportDateRefused + parameter.caption);
            editor->setFocus();
            return false;
        }
    }
    rows_ = definition_.query(connection(), values);
    model_->setRows(rows_);
    hasRun_ = true;
    preview_->setEnabled(true);
    print_->setEnabled(true);
    showSums();
    return true;
}

void ReportWindow::showSums()
{
    const QList<double> sums = ReportSums(definition_, rows_);
    for (qsizetype i = 0; i < sums_.size(); ++i) {
        const qsizetype at = ColumnPosition(definition_, definition_.summed.at(i));
        sums_.at(i)->setText(at >= 0 && definition_.columns.at(at).isNumber()
                                 ? definition_.columns.at(at).text(sums.at(i))
                                 : QString::number(sums.at(i)));
    }
    const QList<double> counts = ReportCounts(definition_, rows_);
    for (qsizetype i = 0; i < counts_.size(); ++i)
        counts_.at(i)->setText(MaskedNumberText(counts.at(i), definition_.counted.at(i).mask));
}

void ReportWindow::deliver(OutputMode mode)
{
    if (hasRun_)
        output().deliver(LayOutReport(definition_, rows_), mode, QString());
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
        output().deliver(LayOutReport(definition, definition.query(connection, values)), OutputMode::Preview,
                         QString());
    } catch (const DbError& error) {
        dialogs().error(error.engineText());
    }
}

} // namespace vt
