#pragma once

#include <QString>

namespace vt::rent_texts {

inline const QString kWindowTitle = QStringLiteral(" การเช่าพาหนะ");
inline const QString kNoVehicleCode = QStringLiteral("ไม่มีข้อมูลรหัส ... ");
inline const QString kVehicleNotFound = QStringLiteral("ไม่พบรหัสนี้... ");
inline const QString kNotEnoughAtSave = QStringLiteral("สินค้ามีจำนวนไม่พอ ...");
inline const QString kNotEnough = QStringLiteral("สินค้ามีจำนวนไม่พอ...");
inline const QString kOutOnRent = QStringLiteral("รายการที่เลือกสถานะถูกเช่าอยู่ ไม่สามารถให้เช่าได้...");
inline const QString kCannotWrite =
    QStringLiteral("ไม่สามารถบันทึกข้อมูล ขณะนี้ได้ อาจเกิดจาก User อื่นกำลัง Lock ข้อมูล อยู่ ");
inline const QString kLockedTryAgain =
    QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ... ");
inline const QString kNothingToEdit = QStringLiteral("ยังไม่มีรายการให้แก้ไข...");
inline const QString kDeleteQuestion = QStringLiteral("ต้องการลบข้อมูลนี้ ?");
inline const QString kOnTime = QStringLiteral("คืนปกติ...");
inline const QString kLate = QStringLiteral("คืนเกินกำหนด...");
inline const QString kFineHint = QStringLiteral("สีแดงหมายถึงมีค่าปรับ");
// The vehicle lookup's state column, by rent_state, and its switch to every vehicle.
inline const QString kRentable = QStringLiteral("ให้เช่าได้");
inline const QString kStateOutOnRent = QStringLiteral("ถูกเช่าอยู่");
inline const QString kStateNotEnough = QStringLiteral("จำนวนไม่พอ");
inline const QString kEveryVehicle = QStringLiteral("แสดงพาหนะทั้งหมด");
inline const QString kPerDay = QStringLiteral("บาท / วัน");
inline const QString kBaht = QStringLiteral("บาท");
// A field that must hold a number or a time does not; %1 is the field's caption.
inline const QString kBadNumber = QStringLiteral("%1 ต้องเป็นตัวเลข");
inline const QString kBadTime = QStringLiteral("%1 ไม่ถูกต้อง (ชั่วโมง:นาที:วินาที)");
inline const QString kBadDate = QStringLiteral("%1 ไม่ถูกต้อง (วัน/เดือน/ปี พ.ศ. ตัวอย่าง 01/02/2550)");

} // namespace vt::rent_texts
