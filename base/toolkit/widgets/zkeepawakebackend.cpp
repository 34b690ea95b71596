#include "base/toolkit/widgets/zkeepawakebackend.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QAtomicInt>
#include <QDebug>
#include <unistd.h>

namespace zkeepawake {
constexpr int kCallTimeoutMs = 5000;
const char kWho[] = "Zorvane Vox";
const char kWhy[] = "A show is playing";

QDBusMessage call(QDBusConnection bus, const QString &service, const QString &path, const QString &interface,
                  const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}
} // namespace zkeepawake

ZLogindKeepAwake::ZLogindKeepAwake(const QString &systemAddress, const QString &sessionAddress)
{
    static QAtomicInt made;
    const int number = made.fetchAndAddOrdered(1);
    m_privateSystem = !systemAddress.isEmpty();
    m_privateSession = !sessionAddress.isEmpty();
    m_systemName = m_privateSystem ? QStringLiteral("zv-keepawake-system-%1").arg(number) : QString();
    m_sessionName = m_privateSession ? QStringLiteral("zv-keepawake-session-%1").arg(number) : QString();
    if (m_privateSystem)
        QDBusConnection::connectToBus(systemAddress, m_systemName);
    if (m_privateSession)
        QDBusConnection::connectToBus(sessionAddress, m_sessionName);
}

ZLogindKeepAwake::~ZLogindKeepAwake()
{
    release();
    if (m_privateSystem)
        QDBusConnection::disconnectFromBus(m_systemName);
    if (m_privateSession)
        QDBusConnection::disconnectFromBus(m_sessionName);
}

QDBusConnection ZLogindKeepAwake::bus(bool system) const
{
    if (system)
        return m_privateSystem ? QDBusConnection(m_systemName) : QDBusConnection::systemBus();
    return m_privateSession ? QDBusConnection(m_sessionName) : QDBusConnection::sessionBus();
}

bool ZLogindKeepAwake::request(bool displays)
{
    release();
    QDBusConnection system = bus(true);
    if (!system.isConnected())
        return false;
    const QString what = displays ? QStringLiteral("sleep:idle") : QStringLiteral("sleep");
    const QDBusMessage reply = zkeepawake::call(
        system, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"),
        {what, QString::fromUtf8(zkeepawake::kWho), QString::fromUtf8(zkeepawake::kWhy), QStringLiteral("block")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qWarning().noquote() << "Keep-awake: logind refused" << what << reply.errorMessage();
        return false;
    }
    const auto descriptor = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    // The inhibitor lasts while the descriptor is open; the reply's copy closes with it
    m_inhibitFd = descriptor.isValid() ? ::dup(descriptor.fileDescriptor()) : -1;
    if (m_inhibitFd < 0)
        return false;
    if (!displays)
        return true;

    QDBusConnection session = bus(false);
    const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
    if (session.isConnected() && session.interface() && session.interface()->isServiceRegistered(saver).value()) {
        const QDBusMessage saverReply =
            zkeepawake::call(session, saver, QStringLiteral("/org/freedesktop/ScreenSaver"), saver, QStringLiteral("Inhibit"),
                             {QString::fromUtf8(zkeepawake::kWho), QString::fromUtf8(zkeepawake::kWhy)});
        if (saverReply.type() == QDBusMessage::ReplyMessage && !saverReply.arguments().isEmpty()) {
            m_screenSaverCookie = saverReply.arguments().constFirst().toUInt();
            m_screenSaverHeld = true;
            return true;
        }
    }
    release();
    return false;
}

void ZLogindKeepAwake::release()
{
    if (m_screenSaverHeld) {
        QDBusConnection session = bus(false);
        const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
        if (session.isConnected())
            zkeepawake::call(session, saver, QStringLiteral("/org/freedesktop/ScreenSaver"), saver,
                             QStringLiteral("UnInhibit"), {m_screenSaverCookie});
        m_screenSaverHeld = false;
    }
    if (m_inhibitFd >= 0) {
        ::close(m_inhibitFd);
        m_inhibitFd = -1;
    }
}
