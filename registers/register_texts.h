#pragma once

#include <QString>

namespace vt::register_texts {

inline const QString kDuplicateCode = QStringLiteral("รหัสข้อมูลซ้ำ ...");
inline const QString kMissingCode = QStringLiteral("ไม่มีข้อมูลรหัสลูกค้า ... ");
inline const QString kMissingName = QStringLiteral("ไม่มีข้อมูล ... ");
inline const QString kBadCredit = QStringLiteral("ข้อมูลเครดิตไม่ถูกต้อง");
inline const QString kSaveFailed = QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ ");
// A changed code that another record already has: the unique key refuses it.
inline const QString kCodeTaken = QStringLiteral("รหัส %1 มีอยู่แล้ว ... ไม่สามารถบันทึกข้อมูลได้ ");
inline const QString kCancelled = QStringLiteral("ข้อมูล ถูกยกเลิก... ");
inline const QString kDeleteQuestion = QStringLiteral("ต้องการลบข้อมูลนี้ ?");
inline const QString kSearchByName = QStringLiteral("ชื่อที่ต้องการค้นหา");
inline const QString kSearchByCode = QStringLiteral("รหัสที่ต้องการค้นหา");

} // namespace vt::register_texts
