#pragma once

#include "registers/record_list.h"
#include "widgets/child_window.h"
#include "widgets/record_toolbar.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace vt {

class GridModel;

struct NameListConfig
{
    QString caption;
    QString table;      // rows are addressed by their auto_no
    QString nameColumn; // the one column the window edits
    QString nameCaption;
};

// A one-column pick list kept by hand (nationalities, countries). Its rows have no code, so edits
// and deletes carry the name read when they began: another workstation's change or delete in the
// meantime is caught and answered with the lock-conflict dialogs.
class NameListWindow : public ChildWindow
{
    Q_OBJECT

public:
    explicit NameListWindow(NameListConfig config, QWidget* parent = nullptr);

    EditMode mode() const { return toolbar_->mode(); }

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMode(EditMode mode);
    void reload();
    void showCurrent();
    void moveTo(int row);

    void add();
    void edit();
    void save();
    bool insertRow();
    bool updateRow();
    void cancel();
    void remove();
    void refresh();
    void checkNameNotTaken();
    void openSearch();
    void findInSearch();
    void closeSearch();

    // The current row as it is stored now: throws DeletedByOtherUser or ChangedByOtherUser when it
    // no longer matches what the list shows.
    void verifyCurrentRow();
    Sql stillThere(qlonglong id);

    NameListConfig config_;
    RecordList list_;
    qlonglong editedId_ = 0;
    QString editedName_; // the name as read when editing began
    int editedRow_ = 0;

    QLineEdit* name_ = nullptr;
    GridModel* gridModel_ = nullptr;
    QTableView* grid_ = nullptr;
    // Set while the window moves the grid to the list, so the grid does not move the list back.
    bool gridFollowsList_ = false;
    RecordToolbar* toolbar_ = nullptr;

    QWidget* searchPanel_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    GridModel* searchModel_ = nullptr;
    QTableView* searchGrid_ = nullptr;
    QPushButton* backButton_ = nullptr;
};

class TRef_Nation : public NameListWindow
{
    Q_OBJECT
public:
    explicit TRef_Nation(QWidget* parent = nullptr);
};

class TRef_Country : public NameListWindow
{
    Q_OBJECT
public:
    explicit TRef_Country(QWidget* parent = nullptr);
};

} // namespace vt
