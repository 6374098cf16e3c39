#pragma once

#include "data/sql.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vt {

class Connection;
class RecordGrid;

// "รหัส" or "ชื่อ" under a caption, a text to look for and a list of code and name.
class ListSearchPage : public QWidget
{
    Q_OBJECT

public:
    ListSearchPage(const QString& groupCaption, const QStringList& columns, const QStringList& titles,
                   QWidget* parent = nullptr);

    void setRows(const Rows& rows, int current);
    int currentRow() const;
    QLineEdit* searchText() const { return text_; }
    RecordGrid* grid() const { return grid_; }
    QRadioButton* byCode() const { return byCode_; }
    QRadioButton* byName() const { return byName_; }
    QPushButton* okButton() const { return ok_; }

Q_SIGNALS:
    void accepted();

protected:
    // The row the text typed finds, by code or by name; -1 for none. Looks through the rows held.
    virtual int rowMatching(bool byCode, const QString& text);
    // Whether a row's value (code or name, as chosen) answers the text typed.
    virtual bool matches(const QString& value, const QString& text) const = 0;

private:
    void search();

    QStringList columns_;
    QLineEdit* text_;
    RecordGrid* grid_;
    QRadioButton* byCode_;
    QRadioButton* byName_;
    QPushButton* ok_;
};

// Finds a vehicle whose code or name begins with the text, letter case significant. The list is
// read from the database a page at a time and the search runs there, however many vehicles.
class VehicleSearchPage : public ListSearchPage
{
    Q_OBJECT

public:
    explicit VehicleSearchPage(QWidget* parent = nullptr);
    // Lists the vehicles with `currentCode` selected, clears the text and offers the search by
    // name, as every register's search does.
    void start(Connection& connection, const QString& currentCode);
    // The code of the selected vehicle; empty when none.
    QString currentCode() const;

protected:
    int rowMatching(bool byCode, const QString& text) override;
    bool matches(const QString& value, const QString& text) const override;

private:
    Connection* connection_ = nullptr;
};

// Finds a caretaker whose whole code or name is the text, whatever the letter case.
class CaretakerPickerPage : public ListSearchPage
{
    Q_OBJECT

public:
    explicit CaretakerPickerPage(QWidget* parent = nullptr);

protected:
    bool matches(const QString& value, const QString& text) const override;
};

// The vehicle types; "ตกลง" takes the selected one.
class TypePickerPage : public QWidget
{
    Q_OBJECT

public:
    explicit TypePickerPage(QWidget* parent = nullptr);

    // Positions on the first type.
    void setTypes(const Rows& rows);
    RecordGrid* grid() const { return grid_; }
    QPushButton* okButton() const { return ok_; }

Q_SIGNALS:
    void chosen(const QString& typeName);

private:
    RecordGrid* grid_;
    QPushButton* ok_;
};

// The photographs of the picture folder; clicking one previews it.
class PicturePage : public QWidget
{
    Q_OBJECT

public:
    explicit PicturePage(QWidget* parent = nullptr);

    void showFolder(const QString& dataFolder);
    QListWidget* files() const { return files_; }
    QPushButton* useButton() const { return use_; }
    QPushButton* fromFileButton() const { return fromFile_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void chosen(const QString& fileName, const QImage& image);
    void cancelled();

private:
    void preview();
    void copyFromFile();

    QString dataFolder_;
    QListWidget* files_;
    QLabel* preview_;
    QImage image_;
    QPushButton* use_;
    QPushButton* cancel_;
    QPushButton* fromFile_;
};

} // namespace vt
