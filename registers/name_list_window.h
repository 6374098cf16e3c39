#pragma once

#include "app/child_window.h"
#include "registers/record_list.h"
#include "registers/register_widgets.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vt {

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

    RegisterMode mode() const { return mode_; }

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMode(RegisterMode mode);
    void setToolbarEnabled(bool normal);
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
    RegisterMode mode_ = RegisterMode::Normal;
    qlonglong editedId_ = 0;
    QString editedName_; // the name as read when editing began
    int editedRow_ = 0;

    QLineEdit* name_ = nullptr;
    QTableWidget* grid_ = nullptr;
    RecordNavigator* navigator_ = nullptr;
    ModeLamp* lamp_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;

    QWidget* searchPanel_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QTableWidget* searchGrid_ = nullptr;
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
