#include "base/core/zlogindpowercontrol.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>

const char *const ZLogindPowerControl::kService = "org.freedesktop.login1";
const char *const ZLogindPowerControl::kPath = "/org/freedesktop/login1";
const char *const ZLogindPowerControl::kInterface = "org.freedesktop.login1.Manager";

namespace zlogindpowercontrol {
constexpr int kCallTimeoutMs = 10000;
QAtomicInt g_connections;
} // namespace zlogindpowercontrol

ZLogindPowerControl::ZLogindPowerControl(const QString &busAddress)
{
    if (busAddress.isEmpty()) {
        m_connectionName = QDBusConnection::systemBus().name();
        return;
    }
    m_connectionName = QStringLiteral("zv-logind-%1").arg(zlogindpowercontrol::g_connections.fetchAndAddOrdered(1));
    QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_privateConnection = true;
}

ZLogindPowerControl::~ZLogindPowerControl()
{
    if (m_privateConnection)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool ZLogindPowerControl::powerOff(QString *error)
{
    QDBusConnection bus = m_privateConnection ? QDBusConnection(m_connectionName) : QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("no connection to the D-Bus system bus");
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("PowerOff"));
    // Not interactive: no authentication prompt; block inhibitors of other programs are honoured
    call << false;
    const QDBusMessage reply = bus.call(call, QDBus::Block, zlogindpowercontrol::kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
        return false;
    }
    return true;
}
