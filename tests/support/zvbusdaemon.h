#pragma once

#include <QProcess>
#include <QString>

#include "zvtestenv.h"

namespace zvtest {

// A dbus-daemon of the test's own, standing in for the system or the session bus; address is
// empty when it did not start.
class BusDaemon
{
public:
    BusDaemon()
    {
        daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!daemon.waitForStarted(5000) || !zvtest::waitUntil([&] { return daemon.canReadLine(); }, 5000))
            return;
        address = QString::fromLatin1(daemon.readLine()).trimmed();
    }
    ~BusDaemon()
    {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    QProcess daemon;
    QString address;
};

} // namespace zvtest
