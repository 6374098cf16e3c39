#pragma once

#include <QString>

namespace vt::trade_texts {

// saving
inline const QString kLocked =
    QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ... ");
inline const QString kBadDate = QStringLiteral("ข้อมูล วันที่ ไม่ถูกต้อง ...");
inline const QString kNoTerm = QStringLiteral("ข้อมูล กำหนดชำระเงิน ไม่ถูกต้อง ...");
inline const QString kNoStaff = QStringLiteral("ข้อมูล พนักงาน ไม่ถูกต้อง ...");
inline const QString kUnknownTerm = QStringLiteral("กำหนดชำระ ไม่ถูกต้อง ไม่สามารถบันทึกได้");
inline const QString kNoParty = QStringLiteral("ขาดรายละเอียดลูกค้า ไม่สามรถบันทึกได้ ");
inline const QString kNotFound = QStringLiteral("ไม่พบข้อมูล");
// deleting
inline const QString kDeleteQuestion =
    QStringLiteral("การลบ จะลบใบสำคัญออกจากระบบ อาจทำให้เลขใบสำคัญกระโดดไม่ต่อเนื่องได้... ยืนยันการลบหรือไม่ ? ");
inline const QString kHasLines = QStringLiteral("มีข้อมูลรายละเอียดอยู่ ต้องลบข้อมูลออกก่อน...");
inline const QString kDeleteConfirm = QStringLiteral("ยืนยันการลบใบสำคัญ .. ");
// parties
inline const QString kPartyNotFound = QStringLiteral("ไม่พบ รหัสลูกค้านี้..");
inline const QString kPartyCodeTaken = QStringLiteral("รหัสซ้ำ...");
inline const QString kPartyNoCode = QStringLiteral("ไม่มีข้อมูล ... ");
inline const QString kPartyBadCredit = QStringLiteral("ข้อมูลเครดิตไม่ถูกต้อง");
inline const QString kPartyCannotSave = QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ ");
// lines
inline const QString kVehicleNotFound = QStringLiteral(" ไม่พบรายการนี้ ..");
inline const QString kNotEnough = QStringLiteral("จำนวนไม่พอ...");
inline const QString kMovesStock = QStringLiteral(" ปรับ Stock สินค้า");
inline const QString kNoStock = QStringLiteral(" ไม่ปรับ Stock สินค้า");
inline const QString kDeleteLineQuestion = QStringLiteral("ต้องการลบข้อมูลนี้ ?");
inline const QString kCodeHint = QStringLiteral("( กด Enter  'ว่าง' ใส่สินค้าที่ไม่ต้องการตัด Stock )");

} // namespace vt::trade_texts
