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
    // The print dialog and its pages.
    {"QPrintDialog", "Print", "พิมพ์"},
    {"QPrintDialog", "&Print", "พิมพ์"},
    {"QPrintDialog", "&Options >>", "ตัวเลือก >>"},
    {"QPrintDialog", "&Options <<", "ตัวเลือก <<"},
    {"QPrintDialog", "Print to File (PDF)", "พิมพ์เป็นแฟ้ม (PDF)"},
    {"QPrintDialog", "Local file", "แฟ้มในเครื่อง"},
    {"QPrintDialog", "Write PDF file", "เขียนแฟ้ม PDF"},
    {"QPrintDialog", "Print To File ...", "พิมพ์เป็นแฟ้ม ..."},
    {"QPrintDialog", "Print range", "ช่วงที่พิมพ์"},
    {"QPrintDialog", "Print all", "พิมพ์ทั้งหมด"},
    {"QPrintDialog", "Pages from", "หน้าที่"},
    {"QPrintDialog", "to", "ถึง"},
    {"QPrintDialog", "Copies:", "จำนวนชุด:"},
    {"QPrintDialog", "OK", "ตกลง"},
    {"QPrintDialog", "Cancel", "ยกเลิก"},
    {"QPrintWidget", "Form", "แบบฟอร์ม"},
    {"QPrintWidget", "Printer", "เครื่องพิมพ์"},
    {"QPrintWidget", "&Name:", "ชื่อเครื่องพิมพ์:"},
    {"QPrintWidget", "P&roperties", "คุณสมบัติ"},
    {"QPrintWidget", "Location:", "ที่ตั้ง:"},
    {"QPrintWidget", "Preview", "แสดงตัวอย่าง"},
    {"QPrintWidget", "Type:", "ชนิด:"},
    {"QPrintWidget", "Output &file:", "แฟ้มผลลัพธ์:"},
    {"QPrintSettingsOutput", "Form", "แบบฟอร์ม"},
    {"QPrintSettingsOutput", "Copies", "จำนวนชุด"},
    {"QPrintSettingsOutput", "Print range", "ช่วงที่พิมพ์"},
    {"QPrintSettingsOutput", "Print all", "พิมพ์ทั้งหมด"},
    {"QPrintSettingsOutput", "Pages from", "หน้าที่"},
    {"QPrintSettingsOutput", "to", "ถึง"},
    {"QPrintSettingsOutput", "Pages", "หน้า"},
    {"QPrintSettingsOutput", "Current Page", "หน้าปัจจุบัน"},
    {"QPrintSettingsOutput", "Selection", "ส่วนที่เลือก"},
    {"QPrintSettingsOutput", "Output Settings", "การพิมพ์"},
    {"QPrintSettingsOutput", "Copies:", "จำนวนชุด:"},
    {"QPrintSettingsOutput", "Collate", "เรียงชุด"},
    {"QPrintSettingsOutput", "Reverse", "พิมพ์กลับลำดับ"},
    {"QPrintSettingsOutput", "Options", "ตัวเลือก"},
    {"QPrintSettingsOutput", "Color Mode", "สี"},
    {"QPrintSettingsOutput", "Color", "สี"},
    {"QPrintSettingsOutput", "Grayscale", "ขาวดำ"},
    {"QPrintSettingsOutput", "Duplex Printing", "พิมพ์สองหน้า"},
    {"QPrintSettingsOutput", "None", "ไม่ใช้"},
    {"QPrintSettingsOutput", "Long side", "กลับด้านยาว"},
    {"QPrintSettingsOutput", "Short side", "กลับด้านสั้น"},
    {"QPrintSettingsOutput", "Page Set", "ชุดหน้า"},
    {"QPrintSettingsOutput", "All Pages", "ทุกหน้า"},
    {"QPrintSettingsOutput", "Odd Pages", "หน้าคี่"},
    {"QPrintSettingsOutput", "Even Pages", "หน้าคู่"},
    {"QPageSetupWidget", "Form", "แบบฟอร์ม"},
    {"QPageSetupWidget", "Paper", "กระดาษ"},
    {"QPageSetupWidget", "Page size:", "ขนาดกระดาษ:"},
    {"QPageSetupWidget", "Width:", "กว้าง:"},
    {"QPageSetupWidget", "Height:", "สูง:"},
    {"QPageSetupWidget", "Paper source:", "ถาดกระดาษ:"},
    {"QPageSetupWidget", "Orientation", "แนวกระดาษ"},
    {"QPageSetupWidget", "Portrait", "แนวตั้ง"},
    {"QPageSetupWidget", "Landscape", "แนวนอน"},
    {"QPageSetupWidget", "Reverse landscape", "แนวนอนกลับหัว"},
    {"QPageSetupWidget", "Reverse portrait", "แนวตั้งกลับหัว"},
    {"QPageSetupWidget", "Margins", "ระยะขอบ"},
    {"QPageSetupWidget", "top margin", "ขอบบน"},
    {"QPageSetupWidget", "left margin", "ขอบซ้าย"},
    {"QPageSetupWidget", "right margin", "ขอบขวา"},
    {"QPageSetupWidget", "bottom margin", "ขอบล่าง"},
    {"QPageSetupWidget", "Page Layout", "การจัดหน้า"},
    {"QPageSetupWidget", "Page order:", "ลำดับหน้า:"},
    {"QPageSetupWidget", "Pages per sheet:", "จำนวนหน้าต่อแผ่น:"},
    {"QPageSetupWidget", "Custom", "กำหนดเอง"},
    {"QPrintPropertiesDialog", "Printer Properties", "คุณสมบัติเครื่องพิมพ์"},
    {"QPrintPropertiesDialog", "Job Options", "ตัวเลือกงานพิมพ์"},
    {"QPrintPropertiesWidget", "Page", "หน้ากระดาษ"},
    {"QPrintPropertiesWidget", "Advanced", "ขั้นสูง"},
    {"QUnixPrintWidget", "Print to File (PDF)", "พิมพ์เป็นแฟ้ม (PDF)"},
    {"QUnixPrintWidget", "Local file", "แฟ้มในเครื่อง"},
    {"QUnixPrintWidget", "Write PDF file", "เขียนแฟ้ม PDF"},
    {"QUnixPrintWidget", "Print To File ...", "พิมพ์เป็นแฟ้ม ..."},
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
