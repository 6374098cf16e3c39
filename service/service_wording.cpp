#include "service/service_wording.h"

namespace vt {

ServiceWording ServiceWordingFor(const QString& catagory)
{
    ServiceWording w;
    const QString code = catagory.trimmed();
    if (code == QLatin1String("0") || code == QLatin1String("2")) {
        w.known = true;
        w.sheetReturnDate = QStringLiteral("วันที่ส่งคืน");
        w.periodFrom =
            code == QLatin1String("0") ? QStringLiteral("วันที่รับรถตั้งแต่") : QStringLiteral("วันที่รับซ่อมตั้งแต่");
    } else if (code == QLatin1String("1")) {
        w.known = true;
        w.receivedDate = QStringLiteral("วันที่รับแจ้ง");
        w.condition = QStringLiteral("เงื่อนไข");
        w.sheetReturnDate = QStringLiteral("วันที่ส่งมอบ");
        w.periodFrom = QStringLiteral("วันที่รับแจ้งตั้งแต่");
        w.receivedColumn = QStringLiteral("ว.ด.ป.รับแจ้ง");
        w.returnColumn = QStringLiteral("ว.ด.ป.ส่งงาน");
    }
    return w;
}

} // namespace vt
