#pragma once

#include "report/output.h"
#include "report/report_definition.h"
#include "widgets/child_window.h"

#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace vt {

class GridModel;

// The one window every report is shown in: its parameters, its rows in a grid, its sums, and
// buttons that preview or print the same rows as the printed table.
class ReportWindow : public ChildWindow
{
    Q_OBJECT

public:
    explicit ReportWindow(const ReportDefinition& definition, QWidget* parent = nullptr);

    GridModel& model() const { return *model_; }

protected:
    void firstActivation() override;

private:
    // Reads the rows again for the parameters as they stand; false when a parameter is refused.
    bool run();
    void deliver(OutputMode mode);
    void showSums();
    ReportValues currentValues() const;
    void followCaptions();
    void copyCell(const QModelIndex& index, bool andRun);

    const ReportDefinition& definition_;
    QHash<QString, QWidget*> editors_;
    // The captions that follow the values chosen, by parameter.
    QHash<QString, QLabel*> captions_;
    QList<QLabel*> counts_;
    GridModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QList<QLabel*> sums_;
    QPushButton* preview_ = nullptr;
    QPushButton* print_ = nullptr;
    Rows rows_;
    bool hasRun_ = false;
};

// Opens a report the way its definition says: the print preview at once, or a report window
// given to `showWindow`.
void OpenReport(const ReportDefinition& definition, const std::function<void(QWidget*)>& showWindow);

inline const QString kReportDateRefused = QStringLiteral("วันที่ไม่ถูกต้อง กรุณาป้อนเป็น วว/ดด/ปปปป : ");

} // namespace vt
