// The serial road in the real program: two pseudo-terminals named in "SerialPortPaths" stand for
// two serial ports. Both are greeted by the type probes each second; the one that answers as an
// Omni console is probed no more while the other still is; the program then quits.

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

TEST_F(SerialRoad, BothPortsAreProbedUntilOneIdentifiesAsAConsole)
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
        QByteArray other;
        panel.readAvailable();
        NEEDS(check(step, heard(panel, &other, kSplicerQuery, 5000), QStringLiteral("the untyped port is probed no more")));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("quit");
        NEEDS(quitProgram(step));
        stepDone(step);
    }
}

} // namespace acceptance
