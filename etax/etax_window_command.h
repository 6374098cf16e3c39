#pragma once

#include <QString>

namespace vt {

class Connection;

// The "e-Tax" command of a document window: asks where to save the XML, whether to make the
// PDF/A-3 beside it, and the certificate's password when the settings name one; writes both or,
// when the document fails the checks, nothing, and says why.
void RunETaxFromWindow(Connection& connection, const QString& number);

namespace etax_window_texts {
inline const QString kSaveTitle = QStringLiteral("บันทึกเอกสาร e-Tax (XML)");
inline const QString kAskPdf =
    QStringLiteral("ทำ PDF/A-3 ที่มี XML แนบอยู่ภายใน (สำหรับส่ง e-Tax ทางอีเมล) ไว้คู่กันด้วยหรือไม่");
inline const QString kPasswordTitle = QStringLiteral("รหัสผ่านใบรับรอง");
inline const QString kPasswordPrompt = QStringLiteral("รหัสผ่านของใบรับรอง %1");
} // namespace etax_window_texts

} // namespace vt
