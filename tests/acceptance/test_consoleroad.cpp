// The console road in the real program: the console and text-command channels on free ports, the
// console's address typed into "连接设置" (Ctrl+K), the beacon arriving at the console, the identify
// answered byte for byte, a pre-plan saved from the stage (Ctrl+D), the clip deleted from the canvas
// and brought back to the canvas by the console's call of the pre-plan, black
// output switched on and off, a stranger on 127.0.0.3 answered by nothing, and the show-control
// system's "gotoControlCue" heard on the text channel; the address stays stored.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSettings>
#include <QUdpSocket>

#include "acceptanceroad.h"
#include "roadwaits.h"

namespace acceptance {

namespace consoleroad {

// A frame of group, code and arguments with its sum and CR LF.
QByteArray frame(int group, int code, const QByteArray &args = QByteArray(5, '\0'))
{
    QByteArray f;
    f.append(char(0x14)).append(char(group)).append(char(code));
    f.append(char(5 + args.size() + 3)).append(char(0)).append(args);
    quint8 sum = 0;
    for (char c : f)
        sum = quint8(sum + quint8(c));
    f.append(char(sum)).append("\r\n");
    return f;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    return probe.localPort();
}

// The "连接设置" row of the settings dialog's page list, from its top-left corner
const QPoint kConnectionRow(60, 124);
// The console's IP field on that page, from the same corner
const QPoint kConsoleAddressField(470, 184);

const QByteArray kBeacon = QStringLiteral("来自客户端的数据包.\n").toUtf8();

class ConsoleRoad : public AcceptanceRoad
{
protected:
    // The next datagram on the socket that is not the beacon; empty when none came in the time.
    QByteArray next(QUdpSocket &socket, int timeoutMs = 10000)
    {
        QByteArray data;
        XSession::waitFor(timeoutMs, [&] {
            while (socket.hasPendingDatagrams() || socket.waitForReadyRead(20)) {
                if (!socket.hasPendingDatagrams())
                    break;
                const QByteArray d = socket.receiveDatagram().data();
                if (d != kBeacon) {
                    data = d;
                    return true;
                }
            }
            return false;
        });
        return data;
    }
    // The clip's picture on the canvas (the real stage in real mode), at least a few pixels across
    bool canvasShowsBlue() const
    {
        const QRect seen = pictureOf(isBlue);
        return seen.width() > 8 && seen.height() > 8;
    }
};

} // namespace consoleroad

using namespace consoleroad;

TEST_F(ConsoleRoad, AConsoleOnTheNetworkIsAnsweredAndCallsThePrePlan)
{
    NEEDS(prepare(QStringLiteral("console"), {QStringLiteral("1920x1080x24")}));
    const quint16 consolePort = freeUdpPort();
    const quint16 textPort = freeUdpPort();
    {
        QDir().mkpath(m_home + QStringLiteral("/.config/Zorvane Vox"));
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("ConsoleUdpPort"), consolePort);
        store.setValue(QStringLiteral("TextCommandUdpPort"), textPort);
        store.setValue(QStringLiteral("TextCommandPeers"), QStringLiteral("127.0.0.2"));
    }
    QUdpSocket console;
    ASSERT_TRUE(console.bind(QHostAddress(QStringLiteral("127.0.0.2")), consolePort,
                             QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("console-show"), false));
    QRect picture;
    NEEDS(placeBlueClip(QStringLiteral("clip-placed"), &picture));

    {
        const QString step = QStringLiteral("pre-plan-saved");
        NEEDS(saveStageAsPrePlan(step));
        stepDone(step);
    }

    {
        // The clip leaves the canvas, so that only the pre-plan's call can bring it back
        const QString step = QStringLiteral("stage-cleared");
        const QRect blue = pictureOf(isBlue);
        NEEDS(check(step, canvasShowsBlue(), QStringLiteral("the canvas shows the clip as %1 before Delete").arg(describe(blue))));
        // The keys go to the main window again (the closed dialog had them)
        focusMain();
        m_x.click(0, blue.center());
        m_x.key(QStringLiteral("Delete"));
        // A press the busy program missed is given again, as a person would
        if (!XSession::waitFor(5000, [&] { return pictureOf(isBlue).isNull(); })) {
            focusMain();
            m_x.click(0, pictureOf(isBlue).center());
            m_x.key(QStringLiteral("Delete"));
        }
        NEEDS(check(step, XSession::waitFor(10000, [&] { return pictureOf(isBlue).isNull(); }),
                    QStringLiteral("after Delete the canvas shows the clip as %1").arg(describe(pictureOf(isBlue)))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("address-typed");
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Ctrl+K"));
        const TopWindow dialog = waitNewWindow(before, 10000);
        NEEDS(check(step, dialog.id != 0, QStringLiteral("Ctrl+K opened no settings dialog")));
        m_x.focus(dialog);
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the settings dialog never held still")));
        // "连接设置", the third row of the page list; then the console's IP field, once the page
        // shows, clicked as an operator does
        const QImage unturned = lookAt(m_x, dialog);
        clickIn(dialog, kConnectionRow);
        NEEDS(check(step, settledSince(m_x, dialog, unturned), QStringLiteral("\"连接设置\" turned no page")));
        const QImage untyped = lookAt(m_x, dialog);
        clickIn(dialog, kConsoleAddressField);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("127.0.0.2"));
        NEEDS(check(step, settledSince(m_x, dialog, untyped), QStringLiteral("the typed address changed nothing in the dialog")));
        stepDone(step);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the settings dialog stayed open after Enter")));
        // (a failure names the keys that took the address instead)
        const auto holdingTheAddress = [this] {
            const QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
            QStringList keys;
            for (const QString &key : store.allKeys()) {
                if (store.value(key).toString() == QStringLiteral("127.0.0.2"))
                    keys << key;
            }
            return keys.join(QStringLiteral(", "));
        };
        NEEDS(check(step, XSession::waitFor(5000, [&] {
                  return storedSetting(QStringLiteral("ControlAddress")).toString() == QStringLiteral("127.0.0.2");
              }),
              QStringLiteral("the stored console address is \"%1\" (127.0.0.2 stored under: %2)")
                  .arg(storedSetting(QStringLiteral("ControlAddress")).toString(), holdingTheAddress())));
    }

    {
        const QString step = QStringLiteral("beacon-and-identify");
        QByteArray beacon;
        XSession::waitFor(5000, [&] {
            if (console.hasPendingDatagrams() || console.waitForReadyRead(50))
                beacon = console.receiveDatagram().data();
            return beacon == kBeacon;
        });
        NEEDS(check(step, beacon == kBeacon, QStringLiteral("the console got \"%1\", not the beacon").arg(QString::fromUtf8(beacon))));
        console.writeDatagram(frame(0, 0), QHostAddress(QStringLiteral("127.0.0.1")), consolePort);
        const QByteArray identify = next(console);
        check(step, identify == QByteArray::fromHex("1400000c0011111111640d0a"),
              QStringLiteral("the identify was answered with %1").arg(QString::fromLatin1(identify.toHex(' '))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("pre-plan-called");
        console.writeDatagram(frame(1, 0x11), QHostAddress(QStringLiteral("127.0.0.1")), consolePort);
        const QByteArray called = next(console);
        check(step, called.size() == 13 && quint8(called.at(5)) == 0x11,
              QStringLiteral("pre-plan 0 was answered with %1").arg(QString::fromLatin1(called.toHex(' '))));
        // The called pre-plan puts the blue clip back on the real stage
        check(step, XSession::waitFor(20000, [&] { return canvasShowsBlue(); }),
              QStringLiteral("after the call the canvas shows the clip as %1").arg(describe(pictureOf(isBlue))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("black-out");
        console.writeDatagram(frame(0, 10, QByteArray::fromHex("aa00000000")), QHostAddress(QStringLiteral("127.0.0.1")), consolePort);
        const QByteArray on = next(console);
        check(step, on.size() == 10 && quint8(on.at(5)) == 0x11, QStringLiteral("black-out on answered %1").arg(QString::fromLatin1(on.toHex(' '))));
        console.writeDatagram(frame(0, 10, QByteArray::fromHex("5500000000")), QHostAddress(QStringLiteral("127.0.0.1")), consolePort);
        const QByteArray off = next(console);
        check(step, off.size() == 10 && quint8(off.at(5)) == 0x10, QStringLiteral("black-out off answered %1").arg(QString::fromLatin1(off.toHex(' '))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("stranger-unheard");
        QUdpSocket stranger;
        ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
        stranger.writeDatagram(frame(0, 0), QHostAddress(QStringLiteral("127.0.0.1")), consolePort);
        const QByteArray answer = next(stranger, 1500);
        check(step, answer.isEmpty(), QStringLiteral("the stranger got %1").arg(QString::fromLatin1(answer.toHex(' '))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("cue-heard");
        QUdpSocket cues;
        ASSERT_TRUE(cues.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        cues.writeDatagram(QByteArray("gotoControlCue \"0\""), QHostAddress(QStringLiteral("127.0.0.1")), textPort);
        // The cue ran when the program still answers the console afterwards
        console.writeDatagram(frame(0, 14), QHostAddress(QStringLiteral("127.0.0.1")), consolePort);
        const QByteArray fixed = next(console);
        check(step, fixed == QByteArray::fromHex("14000e0a002600520d0a"),
              QStringLiteral("after the cue the console got %1").arg(QString::fromLatin1(fixed.toHex(' '))));
        stepDone(step);
    }
    {
        // Saved, so that "退出" has nothing to ask
        const QString step = QStringLiteral("quit");
        const QString projectPath = m_home + QStringLiteral("/Documents/console-show.Vox");
        const QDateTime before = QFileInfo(projectPath).lastModified();
        XSession::waitFor(20000, [&] {
            focusMain();
            m_x.key(QStringLiteral("Ctrl+S"));
            return XSession::waitFor(3000, [&] { return QFileInfo(projectPath).lastModified() != before; });
        });
        check(step, quitProgram(step), QStringLiteral("the program did not end"));
    }
    EXPECT_EQ(storedSetting(QStringLiteral("ControlAddress")).toString(), QStringLiteral("127.0.0.2"));
}

} // namespace acceptance
