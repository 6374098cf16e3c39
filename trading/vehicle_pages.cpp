/*
 * Search and picker pages for the vehicle registry. ListSearchPage holds the choice between code
 * and name, the text typed and a grid whose first column is the code and second the name. Enter
 * runs rowMatching, and the row it finds is selected. VehicleSearchPage reads its grid page by
 * page from the database and searches there. CaretakerPickerPage searches only the rows it is
 * given, and TypePickerPage hands back the name of the selected type. PicturePage lists the
 * folder's JPEG files, previews the current one, and emits chosen or cancelled; a file picked from
 * anywhere is copied into the folder first.
 */
#include "trading/vehicle_pages.h"

#include "data/dialogs.h"
#include "data/schema.h"
#include "trading/record_grid.h"
#include "trading/vehicle_picture.h"
#include "trading/vehicle_queries.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace vt {

// `columns` must hold at least two entries: the code column first, then the name column, which the
// search and the cell click pick between.
ListSearchPage::ListSearchPage(const QString& groupCaption, const QStringList& columns,
                               const QStringList& titles, QWidget* parent)
    : QWidget(parent), columns_(columns), text_(new QLineEdit), grid_(new RecordGrid(columns, titles)),
      byCode_(new QRadioButton(QStringLiteral("รหัส"))), byName_(new QRadioButton(QStringLiteral("ชื่อ"))),
      ok_(new QPushButton(QStringLiteral("ตกลง")))
{
    auto* group = new QGroupBox(groupCaption);
    auto* kinds = new QHBoxLayout(group);
    kinds->addWidget(byCode_);
    kinds->addWidget(byName_);
    byCode_->setChecked(true);
    text_->setObjectName(QStringLiteral("searchText"));
    ok_->setObjectName(QStringLiteral("okButton"));

    auto* top = new QHBoxLayout;
    top->addWidget(group);
    top->addWidget(text_, 1);
    top->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);

    // Choosing a kind hands the focus back to the text, so the user can type at once.
    for (QRadioButton* kind : {byCode_, byName_})
        connect(kind, &QRadioButton::clicked, this, [this] { text_->setFocus(); });
    connect(text_, &QLineEdit::returnPressed, this, &ListSearchPage::search);
    // A clicked cell's code or name, whichever kind is checked, becomes the search text, so Enter
    // looks for that value.
    connect(grid_, &RecordGrid::cellClicked, this, [this](int row, int) {
        text_->setText(grid_->text(row, byCode_->isChecked() ? columns_.at(0) : columns_.at(1)));
    });
    // Only the signal is sent; the receiver reads the choice through currentRow().
    connect(ok_, &QPushButton::clicked, this, &ListSearchPage::accepted);
}

void ListSearchPage::setRows(const Rows& rows, int current)
{
    grid_->setRows(rows);
    // The selection is set after the rows so that `current` indexes the new list.
    grid_->selectRow(current);
}

int ListSearchPage::currentRow() const
{
    return grid_->currentRow();
}

void ListSearchPage::search()
{
    const int row = rowMatching(byCode_->isChecked(), text_->text());
    // A text that finds nothing leaves the selection where it was.
    if (row >= 0)
        grid_->selectRow(row);
}

// A linear scan over the rows the grid holds; the first match wins, so among duplicates the lowest
// row is taken.
int ListSearchPage::rowMatching(bool byCode, const QString& text)
{
    const QString column = byCode ? columns_.at(0) : columns_.at(1);
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (matches(grid_->text(row, column), text))
            return row;
    }
    return -1;
}

VehicleSearchPage::VehicleSearchPage(QWidget* parent)
    : ListSearchPage(QStringLiteral("  ค้นหาโดย  "), {QStringLiteral("pro_no"), QStringLiteral("pro_name")},
                     {QStringLiteral("รหัส"), QStringLiteral("ชื่อ")}, parent)
{
}

// The page source captures `connection` by reference, so the connection must outlive every page
// the grid later asks for. Rows are fetched `count` at a time from `offset`, in code order.
void VehicleSearchPage::start(Connection& connection, const QString& currentCode)
{
    connection_ = &connection;
    grid()->setPageSource(
        [&connection](qsizetype offset, qsizetype count) { return VehiclePage(connection, offset, count); },
        VehicleOrder().count(connection));
    // An empty code selects the first row; otherwise the code's position in the code order is its
    // row, because the pages come in that same order.
    grid()->selectRow(currentCode.isEmpty() ? 0 : int(VehicleOrder().position(connection, currentCode)));
    // Each start offers the search by name, with an empty text, whichever kind the last search
    // used.
    byName()->setChecked(true);
    searchText()->clear();
    searchText()->setFocus();
}

QString VehicleSearchPage::currentCode() const
{
    return grid()->text(currentRow(), QStringLiteral("pro_no"));
}

// Before start() there is no connection and nothing is found. The database finds the code, and its
// position in the key order is the grid row.
int VehicleSearchPage::rowMatching(bool byCode, const QString& text)
{
    if (!connection_)
        return -1;
    const auto code = VehicleCodeBeginning(*connection_, !byCode, text);
    return code ? int(VehicleOrder().position(*connection_, *code)) : -1;
}

bool VehicleSearchPage::matches(const QString& value, const QString& text) const
{
    // The prefix rule the database search uses, letter case counting: "AB" answers "AB12" but not
    // "ab12".
    return value.startsWith(text, Qt::CaseSensitive);
}

CaretakerPickerPage::CaretakerPickerPage(QWidget* parent)
    : ListSearchPage(QStringLiteral("   ค้นหาโดย  "), {QStringLiteral("cust_no"), QStringLiteral("cust_name")},
                     {QStringLiteral("รหัสผู้ดูแล"), QStringLiteral("ชื่อผู้ดูแล")}, parent)
{
}

bool CaretakerPickerPage::matches(const QString& value, const QString& text) const
{
    // The whole value must equal the text, ignoring case: "kt01" answers "KT01" but not "KT012".
    return value.compare(text, Qt::CaseInsensitive) == 0;
}

TypePickerPage::TypePickerPage(QWidget* parent)
    : QWidget(parent), grid_(new RecordGrid({QStringLiteral("type_no"), QStringLiteral("type_name")},
                                            {QStringLiteral("รหัส"), QStringLiteral("ชื่อ")})),
      ok_(new QPushButton(QStringLiteral("ตกลง")))
{
    ok_->setObjectName(QStringLiteral("okButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    // The name of the selected type is emitted, not its code.
    connect(ok_, &QPushButton::clicked, this,
            [this] { Q_EMIT chosen(grid_->text(grid_->currentRow(), QStringLiteral("type_name"))); });
}

void TypePickerPage::setTypes(const Rows& rows)
{
    grid_->setRows(rows);
    grid_->selectRow(0);
}

PicturePage::PicturePage(QWidget* parent)
    : QWidget(parent), files_(new QListWidget), preview_(new QLabel),
      use_(new QPushButton(QStringLiteral("กลับ/ใช้รูปนี้"))),
      cancel_(new QPushButton(QStringLiteral("กลับ/ยกเลิก"))),
      fromFile_(new QPushButton(QStringLiteral("เลือกรูปจากแฟ้ม...")))
{
    files_->setObjectName(QStringLiteral("pictureFiles"));
    preview_->setObjectName(QStringLiteral("picturePreview"));
    preview_->setMinimumSize(320, 240);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    use_->setObjectName(QStringLiteral("useButton"));
    cancel_->setObjectName(QStringLiteral("cancelButton"));

    fromFile_->setObjectName(QStringLiteral("fromFileButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fromFile_);
    buttons->addStretch(1);
    buttons->addWidget(use_);
    buttons->addWidget(cancel_);
    auto* body = new QHBoxLayout;
    body->addWidget(files_, 1);
    body->addWidget(preview_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // Each change of the current file loads image_, which the use and copy steps read.
    connect(files_, &QListWidget::currentRowChanged, this, &PicturePage::preview);
    connect(use_, &QPushButton::clicked, this, [this] {
        // With no file selected, or one that failed to load, the button behaves as the cancel
        // button.
        if (files_->currentItem() && !image_.isNull())
            Q_EMIT chosen(files_->currentItem()->text(), image_);
        else
            Q_EMIT cancelled();
    });
    connect(cancel_, &QPushButton::clicked, this, &PicturePage::cancelled);
    connect(fromFile_, &QPushButton::clicked, this, &PicturePage::copyFromFile);
}

// A photograph from anywhere (a camera card, the downloads) is copied into the picture folder and
// used at once, so the clerk need not put it there first.
void PicturePage::copyFromFile()
{
    const auto source = dialogs().openFileName(QStringLiteral("เลือกรูปพาหนะ"),
                                               QStringLiteral("รูปภาพ (*.jpg *.jpeg *.png *.bmp)"));
    // No file came back from the dialog, so nothing is copied.
    if (!source)
        return;
    const auto name = CopyIntoPictureFolder(dataFolder_, *source);
    // The copy failed or the user declined to replace a file; the reason has already been shown.
    if (!name)
        return;
    // Reloading lists the new file. Making it current fires currentRowChanged, which loads it into
    // image_.
    showFolder(dataFolder_);
    const QList<QListWidgetItem*> found = files_->findItems(*name, Qt::MatchExactly);
    if (!found.isEmpty())
        files_->setCurrentItem(found.first());
    // If the copied file could not be found in the list or loaded, nothing is emitted and the page
    // stays open.
    if (!image_.isNull())
        Q_EMIT chosen(*name, image_);
}

void PicturePage::showFolder(const QString& dataFolder)
{
    dataFolder_ = dataFolder;
    // The list, the preview and image_ are all reset, so a picture from an earlier folder is never
    // previewed or emitted.
    files_->clear();
    preview_->clear();
    image_ = QImage();
    // Only names the picture code can hold are offered; a longer one could never be saved.
    const int width = SchemaTable(QStringLiteral("project"))->column(QStringLiteral("pro_pict"))->width;
    const QStringList names =
        QDir(PictureFolder(dataFolder)).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (name.size() <= width)
            files_->addItem(name);
}

void PicturePage::preview()
{
    // A name that VehiclePictureFile rejects counts as having no file, and the preview is cleared.
    const auto file =
        files_->currentItem() ? VehiclePictureFile(dataFolder_, files_->currentItem()->text()) : std::nullopt;
    image_ = file ? QImage(*file) : QImage();
    if (image_.isNull()) {
        preview_->clear();
        return;
    }
    // The image is scaled to the label's contents area, keeping its aspect ratio; image_ itself
    // keeps its full size.
    preview_->setPixmap(QPixmap::fromImage(
        image_.scaled(preview_->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace vt
