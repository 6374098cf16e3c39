#pragma once

#include "report/output.h"
#include "report/report_definition.h"
#include "widgets/child_window.h"

#include <functional>

class QChartView;
class QFormLayout;
class QLabel;
class QLayout;
class QPushButton;
class QTableView;

namespace vt {

class GridModel;
class ReportPickPanel;

// The one window every report is shown in: its parameters, its rows in a grid, its sums, and
// buttons that preview or print the same rows as the printed table.
class ReportWindow : public ChildWindow
{
    Q_OBJECT

public:
    // `fixed` holds the values of the definition's fixed parameters, chosen by the menu.
    explicit ReportWindow(const ReportDefinition& definition, QWidget* parent = nullptr,
                          ReportValues fixed = {});

    GridModel& model() const { return *model_; }

protected:
    void firstActivation() override;

private:
    // Reads the rows again for the parameters as they stand; false when a parameter is refused.
    bool run();
    void rerunOnChange();
    void deliver(const ReportButton& button);
    // Writes the rows shown to a CSV, XLSX or PDF file the user names.
    void exportRows();
    void showSums();
    void showChart();
    // Gives the parameter that `parameter` sets the value it makes of `value`.
    // The values as the editors and the menu give them, unchecked.
    ReportValues currentValues() const;
    void followCaptions();
    void copyCell(const QModelIndex& index, bool andRun);
    void showOutputButtons();
    // Whether the window shows any parameter to choose before running.
    bool hasChoices() const;
    // The editor beside the button that shows the parameter's pick list.
    QLayout* withPickList(const ReportParameter& parameter, QWidget* editor);
    void followSetValues();

    const ReportDefinition& definition_;
    const ReportValues fixed_;
    QHash<QString, QWidget*> editors_;
    // The captions that follow the values chosen, by parameter.
    QHash<QString, QLabel*> captions_;
    // The caption of each parameter row shown only while its shownWhen holds.
    QHash<QString, QLabel*> conditionalRows_;
    QFormLayout* form_ = nullptr;
    GridModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QChartView* chartView_ = nullptr;
    // The labels of the figures under the grid, by their names (ReportFigure::name).
    QHash<QString, QLabel*> figures_;
    QLabel* note_ = nullptr;
    QList<QPushButton*> outputButtons_;
    QList<ReportPickPanel*> pickPanels_;
    ReportRun run_;
    ReportValues values_;
    bool hasRun_ = false;
};

// Opens a report the way its definition says: the print preview at once, or a report window
// given to `showWindow`. `fixed` holds the values of its fixed parameters.
void OpenReport(const ReportDefinition& definition, const std::function<void(QWidget*)>& showWindow,
                const ReportValues& fixed = {});

inline const QString kReportDateRefused = QStringLiteral("วันที่ไม่ถูกต้อง กรุณาป้อนเป็น วว/ดด/ปปปป : ");
inline const QString kReportMonthRefused =
    QStringLiteral("เดือนหรือปีไม่ถูกต้อง กรุณาป้อนเดือน 01 - 12 และปี พ.ศ. 4 หลัก : ");
inline const QString kExportKindRefused =
    QStringLiteral("ส่งออกได้เฉพาะแฟ้ม .csv .xlsx หรือ .pdf กรุณาตั้งชื่อแฟ้มให้ลงท้ายด้วยชนิดที่ต้องการ");

} // namespace vt
