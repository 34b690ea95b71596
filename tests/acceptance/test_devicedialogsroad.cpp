// The control and device dialogs' road in the real program, by real input, with a blue clip
// placed on the output's screen: "设置" → "系统设置", row "OSC": ticked, a free port typed, Ok;
// an OSC black-out to that port blacks the output window, its opposite brings the clip back.
// The developer dock (Ctrl+Shift+Alt+T in the window's lower-left corner), "中控协议测试",
// "发送配置", "黑屏": the output goes black; "取消黑屏": back (each pressed again while another
// switch still runs). A tablet logs in: the title bar shows the panel with its id; a click on
// "断开连接" ends the tablet's connection with code 1 and the panel hides. oscsend's bare
// "/osc/play/GlobalStop" to the OSC port runs nothing; with the float 1 it runs the global stop,
// as the log says.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QDataStream>
#include <QSettings>
#include <QUdpSocket>
#include <functional>
#include <QtEndian>
#include <cstring>

#include "acceptanceroad.h"
#include "roadwaits.h"
#include "remoteclient.h"
#include "zvoperationlog.h"

namespace acceptance {

namespace devicedialogsroad {

// The settings dialog's page list: rows 30 px high, from its top-left corner
QPoint pageRow(int row)
{
    return QPoint(60, 64 + 30 * row);
}
const int kOscRow = 9;
// The OSC page's switch (its text) and port box, from the dialog's top-left corner
const QPoint kOscSwitch(258, 101);
const QPoint kOscPort(418, 100);

QByteArray oscString(const QByteArray &text)
{
    QByteArray out = text + '\0';
    while (out.size() % 4)
        out += '\0';
    return out;
}

// "/osc/Black" with one float: 1 blacks the output out, 0 ends it
QByteArray oscBlack(float value)
{
    QByteArray out = oscString("/osc/Black") + oscString(",f");
    quint32 bits = 0;
    std::memcpy(&bits, &value, 4);
    const quint32 big = qToBigEndian(bits);
    out.append(reinterpret_cast<const char *>(&big), 4);
    return out;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    return probe.localPort();
}

// The protocol panel's enabled push buttons (#3A4152) and the tablet panel's button plate
bool isPanelButton(QRgb c)
{
    return qAbs(qRed(c) - 0x3A) <= 3 && qAbs(qGreen(c) - 0x41) <= 3 && qAbs(qBlue(c) - 0x52) <= 3;
}
bool isPadPlate(QRgb c)
{
    return qAbs(qRed(c) - 45) <= 4 && qAbs(qGreen(c) - 68) <= 4 && qAbs(qBlue(c) - 98) <= 4;
}
// The tablet id's colour #8befdb, antialiased
bool isPadId(QRgb c)
{
    return qAbs(qRed(c) - 0x8b) <= 40 && qAbs(qGreen(c) - 0xef) <= 40 && qAbs(qBlue(c) - 0xdb) <= 40 && qGreen(c) > qRed(c) + 50;
}

// The buttons on the first row below `top` that shows the colour: each run of it along the line
// two pixels under the row's first such line (through the buttons' padding, above their text).
QList<QRect> buttonRow(const QImage &image, int top, const std::function<bool(QRgb)> &colour)
{
    QList<QRect> buttons;
    for (int y = top; y < image.height() - 2 && buttons.isEmpty(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width() && !any; ++x)
            any = colour(image.pixel(x, y));
        if (!any)
            continue;
        const int line = y + 2;
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool on = x < image.width() && colour(image.pixel(x, line));
            if (on && start < 0)
                start = x;
            if (!on && start >= 0) {
                if (x - start >= 20)
                    buttons << QRect(start, y, x - start, 16);
                start = -1;
            }
        }
    }
    return buttons;
}

class DeviceDialogsRoad : public AcceptanceRoad
{
protected:
    // Remote control on a free port, this host the master, one tablet user
    bool writeSettings()
    {
        return writeTabletSettings(remotetest::serverPort(), {{QStringLiteral("OSCInEnable"), false}});
    }
    TopWindow output() const { return m_x.findWindow(QStringLiteral("输出窗口"), 1); }
    // The output window's blue pixels; -1 when it could not be grabbed (outputTold says why)
    int outputBlue() const
    {
        const OutputLook look = lookAtOutput();
        return look.grabbed() ? look.count(isBlue) : -1;
    }
    // "N blue pixels", or why the output window could not be grabbed
    QString outputTold() const { return lookAtOutput().told(isBlue, QStringLiteral("blue pixels")); }
    // Fewer than `most` blue pixels on an output window that could be grabbed
    bool outputBlueBelow(int most) const
    {
        const int blue = outputBlue();
        return blue >= 0 && blue < most;
    }
    // The datagram again each second (UDP under load may drop one) until the output shows it
    bool oscUntil(QUdpSocket &desk, quint16 port, const QByteArray &datagram, const std::function<bool()> &seen)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            desk.writeDatagram(datagram, QHostAddress::LocalHost, port);
            if (XSession::waitFor(1000, seen))
                return true;
        }
        return false;
    }
    // The title bar's band of the main window (screen 0)
    QRect titleBar() const
    {
        const TopWindow main = mainWindow();
        return QRect(main.geometry.x(), main.geometry.y(), main.geometry.width(), 44);
    }
    int padIdPixels() const { return findColour(m_x.grab(0, titleBar()), isPadId).count; }
};

} // namespace devicedialogsroad

using namespace devicedialogsroad;

TEST_F(DeviceDialogsRoad, OscDeveloperProtocolTestAndTabletPanelDriveTheShow)
{
    NEEDS(prepare(QStringLiteral("device-dialogs"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    NEEDS(check(QStringLiteral("start"), writeSettings(), QStringLiteral("the settings file could not be written")));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("devices-show"), true));

    {
        // The blue clip dropped onto the output's screen on the canvas
        const QString step = QStringLiteral("clip-placed");
        QRect screen;
        XSession::waitFor(10000, [&] { return !(screen = settledCanvasScreen()).isNull(); });
        NEEDS(check(step, !screen.isNull(), QStringLiteral("the canvas shows no screen")));
        NEEDS(check(step, output().id != 0, QStringLiteral("no output window \"输出窗口\" on the second screen")));
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isBlue)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of blue.mp4")));
        for (int attempt = 0; attempt < 2 && outputBlue() < 2000; ++attempt) {
            m_x.drag(0, tile.center(), screen.center());
            XSession::waitFor(15000, [&] { return outputBlue() >= 2000; });
        }
        NEEDS(check(step, outputBlue() >= 2000, QStringLiteral("the output window shows %1").arg(outputTold())));
        stepDone(step);
    }

    const quint16 oscPort = freeUdpPort();
    {
        // "系统设置", row "OSC": ticked, the port typed, Ok
        const QString step = QStringLiteral("osc-page");
        const TopWindow dialog = openSettingsEntry(step, 0, QStringLiteral("系统设置"));
        NEEDS(dialog.id != 0);
        m_x.focus(dialog);
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the settings dialog never held still")));
        clickIn(dialog, pageRow(kOscRow));
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the OSC page never held still")));
        stepDone(step);
        clickIn(dialog, kOscSwitch);
        clickIn(dialog, kOscPort);
        m_x.key(QStringLiteral("Ctrl+A"));
        const QImage typing = lookAt(m_x, dialog);
        m_x.type(QString::number(oscPort));
        // Return once the field shows the port
        NEEDS(check(step, settledSince(m_x, dialog, typing), QStringLiteral("the OSC port field showed nothing of the typed port")));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the settings dialog stayed open after Return")));
        check(step, XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("OSCInPort")).toInt() == oscPort; }),
              QStringLiteral("the program stored the OSC port %1, not %2")
                  .arg(storedSetting(QStringLiteral("OSCInPort")).toString())
                  .arg(oscPort));
        stepDone(QStringLiteral("osc-accepted"));
    }
    {
        // The desk's black-out to the typed port, then its end
        const QString step = QStringLiteral("osc-black-out");
        QUdpSocket desk;
        check(step, oscUntil(desk, oscPort, oscBlack(1.0f), [&] { return outputBlueBelow(50); }),
              QStringLiteral("the output window still shows %1 after the OSC black-out").arg(outputTold()));
        stepDone(step);
        check(step, oscUntil(desk, oscPort, oscBlack(0.0f), [&] { return outputBlue() >= 2000; }),
              QStringLiteral("the output window shows %1 after the OSC black-out ended").arg(outputTold()));
    }

    const TopWindow tool = openDeveloperDock(QStringLiteral("developer-dock"));
    NEEDS(tool.id != 0);
    TopWindow panel;
    {
        // "中控协议测试" is the third row's third button of the tool's grid: found from below
        // (the text edits under the grid take a click harmlessly)
        const QString step = QStringLiteral("protocol-panel");
        const int column = tool.geometry.width() * 5 / 8;
        for (int y = 160; y >= 14 && panel.id == 0; y -= 6) {
            clickIn(tool, QPoint(column, y));
            XSession::waitFor(800, [&] { return (panel = m_x.findWindow(QStringLiteral("中控协议测试"))).id != 0; });
        }
        NEEDS(check(step, panel.id != 0, QStringLiteral("the developer dock's \"中控协议测试\" opened no panel")));
        NEEDS(check(step, waitPainted(panel, 10000), QStringLiteral("the protocol panel never held still")));
        panel = m_x.findWindow(QStringLiteral("中控协议测试"));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("protocol-black-out");
        // "发送配置": the only enabled button of the top row
        // (the busy program can paint the panel's rows, or place it, a moment after it first held still)
        QList<QRect> top;
        XSession::waitFor(10000, [&] {
            const TopWindow shown = m_x.findWindow(QStringLiteral("中控协议测试"));
            if (shown.id != 0)
                panel = shown;
            top = buttonRow(m_x.grab(0, panel.geometry), 0, isPanelButton);
            return top.size() == 1;
        });
        NEEDS(check(step, top.size() == 1, QStringLiteral("the panel's top row shows %1 buttons").arg(top.size())));
        clickIn(panel, top.first().center());
        // Now the command rows: "黑屏", "取消黑屏", "黑屏/取消黑屏" first
        QList<QRect> row;
        XSession::waitFor(5000, [&] {
            row = buttonRow(m_x.grab(0, panel.geometry), top.first().bottom() + 8, isPanelButton);
            return row.size() == 3;
        });
        NEEDS(check(step, row.size() == 3, QStringLiteral("after \"发送配置\" the first command row shows %1 buttons").arg(row.size())));
        // A black-out asked while another switch still runs is refused: pressed again, as a
        // person would, until the output shows it
        const auto pressUntil = [&](const QRect &button, const std::function<bool()> &seen) {
            for (int attempt = 0; attempt < 8; ++attempt) {
                clickIn(panel, button.center());
                if (XSession::waitFor(3000, seen))
                    return true;
            }
            return false;
        };
        check(step, pressUntil(row.at(0), [&] { return outputBlueBelow(50); }),
              QStringLiteral("the output window still shows %1 after \"黑屏\"").arg(outputTold()));
        stepDone(step);
        check(step, pressUntil(row.at(1), [&] { return outputBlue() >= 2000; }),
              QStringLiteral("the output window shows %1 after \"取消黑屏\"").arg(outputTold()));
    }
    {
        // A tablet logs in: the title bar names it; "断开连接" ends it with code 1
        const QString step = QStringLiteral("tablet-panel");
        remotetest::RemoteClient tablet;
        NEEDS(logInTablet(step, tablet, QStringLiteral("road-pad-7")));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return padIdPixels() > 30; }),
                    QStringLiteral("the title bar shows %1 pixels of the tablet's id").arg(padIdPixels())));
        QList<QRect> plate;
        XSession::waitFor(5000, [&] { return !(plate = buttonRow(m_x.grab(0, titleBar()), 0, isPadPlate)).isEmpty(); });
        NEEDS(check(step, plate.size() == 1, QStringLiteral("the title bar shows %1 \"断开连接\" buttons").arg(plate.size())));
        stepDone(step);
        m_x.click(0, titleBar().topLeft() + plate.first().center());
        const QJsonObject gone = tablet.waitFor(QStringLiteral("ZorvaneMsg_DisconnectWebSocket"), roadMs(10000));
        check(step, gone.value(QStringLiteral("data")).toObject().value(QStringLiteral("discode")).toInt() == 1,
              QStringLiteral("the tablet was told ") + tablet.texts().join(QLatin1Char(' ')));
        check(step, XSession::waitFor(10000, [&] { return !tablet.isConnected(); }), QStringLiteral("the tablet stayed connected"));
        check(step, XSession::waitFor(10000, [&] { return padIdPixels() == 0; }),
              QStringLiteral("the title bar still shows %1 pixels of the tablet's id").arg(padIdPixels()));
    }
    {
        // The OSC page's own address for "全局停止", sent by a real OSC client (liblo's oscsend):
        // bare it runs nothing, with the float 1 the show stops, and the log says each
        const QString step = QStringLiteral("osc-global-stop");
        const QString oscsend = QStandardPaths::findExecutable(QStringLiteral("oscsend"));
        NEEDS(check(step, !oscsend.isEmpty(), QStringLiteral("no oscsend (liblo-tools) on the PATH")));
        const auto logged = [&](const QString &text) { return zvtest::operationLogText(m_home).contains(text); };
        const QString dropped = QStringLiteral("OSC /osc/play/GlobalStop: not acted on");
        bool seen = false;
        for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
            QProcess::execute(oscsend, {QStringLiteral("127.0.0.1"), QString::number(oscPort), QStringLiteral("/osc/play/GlobalStop")});
            seen = XSession::waitFor(2000, [&] { return logged(dropped); });
        }
        NEEDS(check(step, seen, QStringLiteral("a bare /osc/play/GlobalStop was not logged as not acted on")));
        // What the program did with the float, from its log: the stop ran (not refused, not unknown)
        const QString ran = QStringLiteral("OSC /osc/play/GlobalStop 1: ");
        NEEDS(check(step, !logged(ran), QStringLiteral("the bare address ran the stop")));
        seen = false;
        for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
            QProcess::execute(oscsend, {QStringLiteral("127.0.0.1"), QString::number(oscPort), QStringLiteral("/osc/play/GlobalStop"),
                                        QStringLiteral("f"), QStringLiteral("1")});
            seen = XSession::waitFor(2000, [&] { return logged(ran); });
        }
        QStringList lines;
        for (const QString &line : zvtest::operationLogText(m_home).split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("OSC /osc/play/GlobalStop")))
                lines << line.trimmed();
        check(step, seen, QStringLiteral("after oscsend /osc/play/GlobalStop the log says: %1").arg(lines.join(QStringLiteral(" | "))));
        stepDone(step);
    }
}

} // namespace acceptance
