#include "app/serial_ports.h"

namespace vt {

QString SerialDeviceName(int comNumber)
{
    const QString configured = qEnvironmentVariable(comNumber == 2 ? "VT_COM2" : "VT_COM1");
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    return comNumber == 2 ? QStringLiteral("COM2") : QStringLiteral("COM1");
#else
    return comNumber == 2 ? QStringLiteral("/dev/ttyS1") : QStringLiteral("/dev/ttyS0");
#endif
}

} // namespace vt
