#pragma once

#include <QString>

namespace vt::repair_texts {

// The repair-job window.
inline const QString kJobCaption = QStringLiteral("  ซ่อมบำรุง");
inline const QString kBadReceivedDate = QStringLiteral("ข้อมูลวันที่ผิด...");
inline const QString kBadReturnDate = QStringLiteral("ข้อมูลวันที่ ผิด แก้ไขด้วย");
inline const QString kJobHasLines = QStringLiteral("มีข้อมูลการใช้อะไหล่อยู่ ต้องลบข้อมูลออกก่อน...");
inline const QString kDeleteQuestion = QStringLiteral("ต้องการลบข้อมูลนี้ ?");
inline const QString kNotDeleted = QStringLiteral("ไม่ดำเนินการลบข้อมูล ...");
inline const QString kDeleted = QStringLiteral("ข้อมูลถูกลบแล้ว  ...");
inline const QString kDeleteLocked =
    QStringLiteral("ไม่สามารถบันทึกข้อมูล ขณะนี้ได้ อาจเกิดจาก User อื่นกำลัง Lock ข้อมูล อยู่ ");
inline const QString kBadDiscount = QStringLiteral("ส่วนลดรวม (บาท) ต้องเป็นตัวเลข ...");
// Lines need a job number: with no job there is nothing to draw parts for.
inline const QString kNoJob = QStringLiteral("ยังไม่มีใบสำคัญซ่อม ... เพิ่มใบสำคัญก่อนเบิกอะไหล่");

// The parts drawing window.
inline const QString kDrawCaption = QStringLiteral("เบิกอะไหล่ที่ใช้ในการซ่อม ");
inline const QString kPartNotFound = QStringLiteral("ไม่พบรหัสนี้ ...");
inline const QString kServiceCharge = QStringLiteral("รหัส 0 ... รายการนี้ไม่ปรับ Stock ....");
inline const QString kNotEnough = QStringLiteral("จำนวนไม่เพียงพอ...");
inline const QString kLineLocked = QStringLiteral("ไม่สามารถบันทึกข้อมูลได้ อาจมี User อื่น Lock ข้อมูลอยู่...");
inline const QString kNotANumber = QStringLiteral("ตัวเลข...ไม่ถูกต้อง ");

} // namespace vt::repair_texts
