// The serial road in the real program: two pseudo-terminals named in "SerialPortPaths" stand for
// two serial ports. Both are greeted by the type probes each second; one answers as a Nimbus front
// panel, is greeted and switched on, and gets status pages from its next answer on; the other
// answers as an Omni console and is probed no more; quitting switches the panel off.

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

#include "acceptanceroad.h"
#include "ptypair.h"

namespace acceptance {

namespace serialroad {

const QByteArray kGreeting = QByteArray::fromHex("aa00cc33c33c");
const QByteArray kSplicerQuery = QByteArray::fromHex("e901010000eb0d0a");
// Omni's identify: model byte A0
const QByteArray kPowerOn = QByteArray::fromHex("aa7001cc33c33c");
const QByteArray kPowerOff = QByteArray::fromHex("aa7000cc33c33c");
// The processor bar's background, drawn on the first page
const QByteArray kBarBackground = QByteArray::fromHex("aa710100c00043010c004d00c00043cc33c33c");
const QByteArray kOmniIdentify = QByteArray::fromHex("1400000a00a000be0d0a");

// Reads the master until it holds the pattern; what came stays in *seen.
bool heard(PtyPair &pty, QByteArray *seen, const QByteArray &pattern, int timeoutMs = 20000)
{
    return XSession::waitFor(timeoutMs, [&] {
        *seen += pty.readAvailable();
        return seen->contains(pattern);
    });
}

class SerialRoad : public AcceptanceRoad
{
};

} // namespace serialroad

using namespace serialroad;

TEST_F(SerialRoad, ProbedPortsBecomeAPanelAndAConsoleAndThePanelIsSwitchedOffAtQuit)
{
    NEEDS(prepare(QStringLiteral("serial"), {QStringLiteral("1920x1080x24")}));
    PtyPair panel, console;
    ASSERT_TRUE(panel.isValid() && console.isValid());
    {
        QDir().mkpath(m_home + QStringLiteral("/.config/Zorvane Vox"));
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("SerialPortPaths"), panel.slavePath() + QLatin1Char(';') + console.slavePath());
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));

    {
        const QString step = QStringLiteral("probed");
        QByteArray panelSeen, consoleSeen;
        NEEDS(check(step, heard(panel, &panelSeen, kGreeting) && heard(panel, &panelSeen, kSplicerQuery),
                    QStringLiteral("the first port heard %1").arg(QString::fromLatin1(panelSeen.toHex()))));
        NEEDS(check(step, heard(console, &consoleSeen, kGreeting) && heard(console, &consoleSeen, kSplicerQuery),
                    QStringLiteral("the second port heard %1").arg(QString::fromLatin1(consoleSeen.toHex()))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("panel-pages");
        ASSERT_TRUE(panel.write(QByteArray::fromHex("aa01cc33c33c")));
        QByteArray seen;
        NEEDS(check(step, heard(panel, &seen, kPowerOn),
                    QStringLiteral("the typed panel heard %1").arg(QString::fromLatin1(seen.right(120).toHex()))));
        // Its next answer starts the pages
        ASSERT_TRUE(panel.write(QByteArray::fromHex("aa01cc33c33c")));
        NEEDS(check(step, heard(panel, &seen, kBarBackground),
                    QStringLiteral("the panel got no page: %1").arg(QString::fromLatin1(seen.right(120).toHex()))));
        stepDone(step);
    }
    {
        // Once typed, the console gets no more probes: after two further probe periods none came
        const QString step = QStringLiteral("console-typed");
        ASSERT_TRUE(console.write(kOmniIdentify));
        QByteArray seen;
        XSession::waitFor(2500, [&] {
            seen += console.readAvailable();
            return false;
        });
        seen.clear();
        XSession::waitFor(2500, [&] {
            seen += console.readAvailable();
            return false;
        });
        NEEDS(check(step, !seen.contains(kSplicerQuery),
                    QStringLiteral("the console was still probed: %1").arg(QString::fromLatin1(seen.toHex()))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("quit");
        panel.readAvailable();
        NEEDS(quitProgram(step));
        QByteArray seen;
        NEEDS(check(step, heard(panel, &seen, kPowerOff, 5000),
                    QStringLiteral("the panel heard at quit %1").arg(QString::fromLatin1(seen.right(60).toHex()))));
        stepDone(step);
    }
}

} // namespace acceptance
