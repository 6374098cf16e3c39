#include "app/thai_qt_texts.h"

#include <QHash>
#include <QLatin1StringView>

namespace vt {

namespace {

struct Text
{
    const char* context;
    const char* source;
    const char* thai;
};

// Qt marks its file dialog's mnemonics with "&"; the Thai words carry none.
constexpr Text kTexts[] = {
    {"QFileDialog", "Look in:", "ค้นหาใน:"},
    {"QFileDialog", "File &name:", "ชื่อแฟ้ม:"},
    {"QFileDialog", "File name:", "ชื่อแฟ้ม:"},
    {"QFileDialog", "Files of type:", "ชนิดแฟ้ม:"},
    {"QFileDialog", "&Open", "เปิด"},
    {"QFileDialog", "Open", "เปิด"},
    {"QFileDialog", "&Save", "บันทึก"},
    {"QFileDialog", "Save", "บันทึก"},
    {"QFileDialog", "Save As", "บันทึกเป็น"},
    {"QFileDialog", "&Choose", "เลือก"},
    {"QFileDialog", "Cancel", "ยกเลิก"},
    {"QFileDialog", "Back", "ย้อนกลับ"},
    {"QFileDialog", "Forward", "ไปข้างหน้า"},
    {"QFileDialog", "Parent Directory", "โฟลเดอร์ก่อนหน้า"},
    {"QFileDialog", "Create New Folder", "สร้างโฟลเดอร์ใหม่"},
    {"QFileDialog", "New Folder", "โฟลเดอร์ใหม่"},
    {"QFileDialog", "&New Folder", "โฟลเดอร์ใหม่"},
    {"QFileDialog", "List View", "แสดงเป็นรายการ"},
    {"QFileDialog", "Detail View", "แสดงรายละเอียด"},
    {"QFileDialog", "&Rename", "เปลี่ยนชื่อ"},
    {"QFileDialog", "&Delete", "ลบ"},
    {"QFileDialog", "Show &hidden files", "แสดงแฟ้มที่ซ่อน"},
    {"QFileDialog", "Recent Places", "ที่ใช้ล่าสุด"},
    {"QFileDialog", "All Files (*)", "ทุกแฟ้ม (*)"},
    {"QFileDialog", "Directories", "โฟลเดอร์"},
    {"QFileDialog", "Directory:", "โฟลเดอร์:"},
    {"QFileDialog", "My Computer", "เครื่องนี้"},
    {"QFileDialog", "Computer", "เครื่องนี้"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "มีแฟ้ม %1 อยู่แล้ว\nต้องการเขียนทับหรือไม่ ?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nไม่พบแฟ้มนี้\nกรุณาตรวจชื่อแฟ้มอีกครั้ง"},
    {"QFileSystemModel", "Name", "ชื่อ"},
    {"QFileSystemModel", "Size", "ขนาด"},
    {"QFileSystemModel", "Type", "ชนิด"},
    {"QFileSystemModel", "Kind", "ชนิด"},
    {"QFileSystemModel", "Date Modified", "วันที่แก้ไข"},
    {"QFileSystemModel", "My Computer", "เครื่องนี้"},
    {"QFileSystemModel", "Computer", "เครื่องนี้"},
    {"QAbstractFileIconProvider", "Folder", "โฟลเดอร์"},
    {"QAbstractFileIconProvider", "File", "แฟ้ม"},
    {"QAbstractFileIconProvider", "%1 File", "แฟ้ม %1"},
    {"QAbstractFileIconProvider", "Drive", "ไดรฟ์"},
    {"QPlatformTheme", "OK", "ตกลง"},
    {"QPlatformTheme", "&OK", "ตกลง"},
    {"QPlatformTheme", "Cancel", "ยกเลิก"},
    {"QPlatformTheme", "&Cancel", "ยกเลิก"},
    {"QPlatformTheme", "&Yes", "ใช่"},
    {"QPlatformTheme", "&No", "ไม่ใช่"},
    {"QPlatformTheme", "Open", "เปิด"},
    {"QPlatformTheme", "Save", "บันทึก"},
    {"QPlatformTheme", "&Save", "บันทึก"},
    {"QPlatformTheme", "Close", "ปิด"},
    {"QPlatformTheme", "&Close", "ปิด"},
};

} // namespace

QString ThaiQtTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> table;
        for (const Text& text : kTexts)
            table.insert(QLatin1StringView(text.context) + QLatin1Char('|') + QLatin1StringView(text.source),
                         QString::fromUtf8(text.thai));
        return table;
    }();
    if (!context || !sourceText)
        return {};
    return texts.value(QLatin1StringView(context) + QLatin1Char('|') + QString::fromUtf8(sourceText));
}

} // namespace vt
