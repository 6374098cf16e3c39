#pragma once

#include <QString>

namespace vt {

// The service side is worded for the kind of workshop: sevrsys.CATAGORY "0" and "2" receive
// vehicles for repair, "1" takes in repair requests. Any other value keeps the plain wording.
struct ServiceWording
{
    bool known = false; // CATAGORY is "0", "1" or "2"
    QString receivedDate = QStringLiteral("วันที่รับซ่อม");
    QString condition = QStringLiteral("สภาพ");
    // The repair sheet's caption of the return date.
    QString sheetReturnDate = QStringLiteral("วันที่");
    // The work-in-progress list: its period label and its printed date columns.
    QString periodFrom = QStringLiteral("วันที่รับเครื่องตั้งแต่");
    QString receivedColumn = QStringLiteral("ว.ด.ป.รับ");
    QString returnColumn = QStringLiteral("ว.ด.ป.ส่งคืน");
};

ServiceWording ServiceWordingFor(const QString& catagory);

} // namespace vt
