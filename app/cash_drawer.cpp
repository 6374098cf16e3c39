#include "app/cash_drawer.h"

#include "app/serial_ports.h"
#include "data/company_settings.h"
#include "data/dialogs.h"

#include <QSerialPort>
#include <QVariant>

namespace vt {

namespace {

// A COM_PORT value other than "0" or "1" keeps the port used last time.
int& lastComPort()
{
    static int port = 1;
    return port;
}

} // namespace

bool OpenCashDrawer(Connection& connection)
{
    const CompanySettings settings = ReadCompanySettings(connection);
    if (!settings.cashDrawerInUse)
        return true;
    if (settings.cashDrawerPort)
        lastComPort() = *settings.cashDrawerPort == CashDrawerPort::Com1 ? 1 : 2;

    const QString device = SerialDeviceName(lastComPort());
    QSerialPort port(device);
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::SoftwareControl);
    // Qt sizes the write buffer itself; the read buffer is the drawer's 4096 bytes.
    port.setReadBufferSize(4096);
    const bool sent =
        port.open(QIODevice::ReadWrite) && port.write("0", 1) == 1 && port.waitForBytesWritten(100);
    const QString error = port.errorString();
    port.close();
    if (!sent) {
        dialogs().error(
            cash_drawer_texts::kPortFailed.arg(QStringLiteral("COM%1").arg(lastComPort()), device, error));
        return false;
    }
    return true;
}

} // namespace vt
