// Two hosts of one group on one X server, each `zorvane` with its own home: the master's
// operator opens 多联机 → 从端管理, ticks the slave the beacons found, confirms, and connects the
// slaves with 多联机 → 连接从端; both programs then hold the connection and its relationship, and
// the master's status bar shows the slave's icon. The master's lock then locks both programs, and
// unlocking at the master unlocks both. A second road pushes the master's new project to the
// slave with 多联机 → 更新从端 and pauses it at the master: the slave opens the project it was sent,
// its stage play control meets the master's at each synchronisation point, and the slave's
// transport buttons show the pause as the master's do.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QUdpSocket>
#include <QTextStream>
#include <functional>
#include <memory>

#include "acceptanceroad.h"
#include "programrun.h"
#include "xsession.h"
#include "zvtestenv.h"
#include "zvoperationlog.h"

namespace acceptance {

namespace {

void writeSettings(const QString &home, const QStringList &lines)
{
    QDir().mkpath(home + QStringLiteral("/.config/Zorvane Vox"));
    QFile file(home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QTextStream out(&file);
    out << "[General]\n";
    for (const QString &line : lines)
        out << line << '\n';
}

// Every line of the program's operation logs under the home.
using zvtest::operationLogText;

// A TCP port on 127.0.0.1 that nobody listens on just now (the UDP port of the same number is
// checked too: the beacons use it).
quint16 freePort()
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0))
            continue;
        const quint16 port = server.serverPort();
        QUdpSocket udp;
        if (udp.bind(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}

// Two programs on one X server, the slave started first so the master's window lies on top; the
// master's operator connects the slave from the menu.
class TwoHosts : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (master)
            master->stop();
        if (slave)
            slave->stop();
    }
    QPoint at(int x0, int y0) const { return window.geometry.topLeft() + QPoint(x0, y0); }
    // The master's title-bar menu 多联机 and its entry that many rows below "更新" (the last row
    // with a shortcut or an arrow at its right end, "F6"): -3 从端管理, -1 连接从端, 1 更新从端.
    // The entry is clicked once the menu shows and holds still (a busy program opens it late; a
    // click it missed is given again, as a person would). Found by its row, not by a height: the
    // menu may open a row lower.
    void multiHostEntry(int fromUpdate)
    {
        bool shown = false;
        TopWindow menu;
        for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
            const QList<TopWindow> before = x.topWindows();
            x.focus(window);
            x.click(0, at(475, 20));
            menu = x.waitNewWindow(before, 5000);
            shown = menu.id != 0 && menu.geometry.width() <= 500;
        }
        ASSERT_TRUE(shown) << "a click on 多联机 opened no menu";
        // The entry is clicked once the menu is painted and still; the menu closes when it took
        // the click (a click the busy program missed is given again)
        const auto mapped = [&] {
            for (const TopWindow &w : x.topWindows())
                if (w.id == menu.id)
                    return true;
            return false;
        };
        XSession::waitFor(5000, [&] { return settled(menu.geometry); });
        const QImage picture = x.grab(0, menu.geometry);
        const QList<QPair<int, int>> rows = menuTextRows(picture);
        int updateRow = -1;
        for (int i = 0; i < rows.size(); ++i) {
            int light = 0;
            for (int py = rows.at(i).first; py <= rows.at(i).second; ++py) {
                for (int px = qMax(0, picture.width() - 45); px < picture.width() - 8; ++px) {
                    const QRgb c = picture.pixel(px, py);
                    // Light grey text; a hovered row's blue is no text
                    light += qMin(qRed(c), qMin(qGreen(c), qBlue(c))) >= 150 ? 1 : 0;
                }
            }
            if (light >= 4)
                updateRow = i;
        }
        const int row = updateRow + fromUpdate;
        if (updateRow < 0 || row < 0 || row >= rows.size())
            picture.save(root + QStringLiteral("/twohosts-menu.png"));
        ASSERT_TRUE(updateRow >= 0 && row >= 0 && row < rows.size())
            << "the 多联机 menu shows " << rows.size() << " rows, \"更新\" at row " << updateRow;
        const QPoint entry = menu.geometry.topLeft() + QPoint(60, (rows.at(row).first + rows.at(row).second) / 2);
        for (int attempt = 0; attempt < 2 && mapped(); ++attempt) {
            x.click(0, entry);
            XSession::waitFor(5000, [&] { return !mapped(); });
        }
    }
    // Whether the area is painted (more than one colour) and two looks 100 ms apart agree.
    bool settled(const QRect &area) const
    {
        const QImage first = x.grab(0, area);
        XSession::pause(100);
        if (first.isNull() || first != x.grab(0, area))
            return false;
        for (int py = 0; py < first.height(); py += 4)
            for (int px = 0; px < first.width(); px += 4)
                if (first.pixel(px, py) != first.pixel(0, 0))
                    return true;
        return false;
    }
    // Where the status bar names the host of the window on top (the same place in both windows).
    QRect statusArea() const
    {
        return QRect(at(0, 0) + QPoint(window.geometry.width() - 500, window.geometry.height() - 26), QSize(300, 22));
    }
    // Brings the program's window (the one not on top) over the other, and waits until its status
    // bar shows in place of the other's.
    bool bringUp(const TopWindow &w)
    {
        const QImage before = x.grab(0, statusArea());
        x.raise(w);
        return XSession::waitFor(10000, [&] { return unchangedShare(x.grab(0, statusArea()), before) < 99; });
    }
    // Waits for the condition; when it never held the screens are kept under the name.
    bool waitOrKeep(int timeoutMs, const QString &name, const std::function<bool()> &condition)
    {
        const bool held = XSession::waitFor(timeoutMs, condition);
        if (!held)
            x.grabAll().save(root + QStringLiteral("/twohosts-") + name + QStringLiteral(".png"));
        return held;
    }
    // A frame of the master's beside the two main windows (a dialog: narrower than the window,
    // wider than a menu); none when there is no such window.
    TopWindow dialogWindow() const
    {
        for (const TopWindow &w : x.topWindows()) {
            if (w.id != window.id && w.id != slaveWindow.id && w.geometry.width() > 500 && w.geometry.width() < window.geometry.width())
                return w;
        }
        return TopWindow();
    }
    // Both programs up, the slave found in 从端管理, ticked and connected with 连接从端.
    void startAndConnect()
    {
        QString error;
        // Each road starts from empty homes: the logs it reads are its own
        QDir(slaveHome).removeRecursively();
        QDir(masterHome).removeRecursively();
        ASSERT_TRUE(x.start({QStringLiteral("1920x1080x24")}, root + QStringLiteral("/xvfb-twohosts.log"), &error)) << qPrintable(error);
        // Ports nobody holds just now: other programs on the machine may run their own groups
        const QString masterPort = QString::number(freePort());
        QString slavePort = QString::number(freePort());
        while (slavePort == masterPort)
            slavePort = QString::number(freePort());
        QString clockPort = QString::number(freePort());
        while (clockPort == masterPort || clockPort == slavePort)
            clockPort = QString::number(freePort());
        const QStringList common{QStringLiteral("GroupKey=acceptance-group"), QStringLiteral("SDNetworkInterface=127.0.0.1"),
                                 QStringLiteral("NetworkClockPort=") + clockPort};
        writeSettings(slaveHome, common + QStringList{QStringLiteral("SDNetworkPort=") + slavePort, QStringLiteral("SDNetworkPeerPorts=") + masterPort,
                                                      QStringLiteral("SDNetworkProgram=Slave"), QStringLiteral("ZorvaneDeviceRole=8"),
                                                      QStringLiteral("EquipmentName=SlaveB")});
        writeSettings(masterHome, common + QStringList{QStringLiteral("SDNetworkPort=") + masterPort, QStringLiteral("SDNetworkPeerPorts=") + slavePort,
                                                       QStringLiteral("SDNetworkProgram=Master"), QStringLiteral("ZorvaneDeviceRole=2"),
                                                       QStringLiteral("EquipmentName=MasterA")});
        // The slave first: the master's window comes up on top of it. A command's first
        // synchronisation point waits 500 ms for the group; on a loaded machine the master can
        // reach it later than that, and the slave then goes on alone
        slave = std::make_unique<ProgramRun>(slaveHome, x.displayName());
        slave->setEnvironment(QStringLiteral("ZV_SYNC_ALIGN_MS"), QStringLiteral("10000"));
        ASSERT_TRUE(slave->start({}, root + QStringLiteral("/zorvane-slave.log")));
        ASSERT_TRUE(XSession::waitFor(90000, [&] { return x.findWindow(QStringLiteral("Zorvane Vox")).id != 0; }));
        slaveWindow = x.findWindow(QStringLiteral("Zorvane Vox"));
        master = std::make_unique<ProgramRun>(masterHome, x.displayName());
        master->setEnvironment(QStringLiteral("ZV_SYNC_ALIGN_MS"), QStringLiteral("10000"));
        ASSERT_TRUE(master->start({}, root + QStringLiteral("/zorvane-master.log")));
        ASSERT_TRUE(XSession::waitFor(90000, [&] {
            for (const TopWindow &w : x.topWindows()) {
                if (w.name.contains(QStringLiteral("Zorvane Vox")) && w.id != slaveWindow.id)
                    window = w;
            }
            return window.id != 0;
        }));
        // The master's window painted and its title bar still: its menus take clicks
        ASSERT_TRUE(waitOrKeep(30000, QStringLiteral("masterpainted"), [&] {
            return settled(QRect(window.geometry.topLeft(), QSize(window.geometry.width(), 40)));
        })) << "the master's window is painted";
        x.focus(window);

        // 多联机 → 从端管理: the slave the beacons found is listed; tick it and confirm
        multiHostEntry(-3);
        // A new wide window: the page's frame (the menu is narrow)
        const bool opened = waitOrKeep(20000, QStringLiteral("nopage"), [&] { return dialogWindow().id != 0; });
        ASSERT_TRUE(opened) << "the slave management page opens";
        XSession::pause(3000); // the beacons of the slave arrive every 2 s
        // The list refreshes on its button; then the first row's box and Ok
        x.click(0, at(1116, 103));
        XSession::pause(1500);
        const QRect box(at(397, 156), QSize(20, 20));
        const QImage unticked = x.grab(0, box);
        x.click(0, at(407, 166));
        XSession::waitFor(5000, [&] { return x.grab(0, box) != unticked; });
        x.click(0, at(758, 718));
        XSession::waitFor(10000, [&] { return dialogWindow().id == 0; });

        // 多联机 → 连接从端
        multiHostEntry(-1);

        const bool connected = waitOrKeep(30000, QStringLiteral("failed"), [&] {
            return operationLogText(masterHome).contains(QStringLiteral("connected 127.0.0.1:Slave"))
                   && operationLogText(slaveHome).contains(QStringLiteral("关系建立或者断开请求处理：127.0.0.1:Master 1 8"));
        });
        ASSERT_TRUE(connected) << "master log:\n" << qPrintable(operationLogText(masterHome).right(2000));
        // The master's status bar shows the connected slave's icon in the accent green
        const QRect status = statusArea();
        const bool iconShown = XSession::waitFor(10000, [&] {
            const ColourArea teal = findColour(x.grab(0, status), [](QRgb c) {
                return qGreen(c) > 150 && qBlue(c) > 120 && qRed(c) < 90;
            });
            return teal.count > 20;
        });
        EXPECT_TRUE(iconShown);
    }

    // The share of the area in near black: the play page's canvas, not the start page's grey.
    int darkShare(const QRect &area) const
    {
        const QImage shot = x.grab(0, area);
        const ColourArea dark = findColour(shot, [](QRgb c) { return qRed(c) < 12 && qGreen(c) < 12 && qBlue(c) < 12; });
        return shot.isNull() ? 0 : int(qint64(dark.count) * 100 / (qint64(shot.width()) * shot.height()));
    }
    static int count(const QString &text, const QString &line) { return text.count(line); }

    XSession x;
    const QString root = zvtest::privateRoot();
    const QString slaveHome = root + QStringLiteral("/home-slave");
    const QString masterHome = root + QStringLiteral("/home-master");
    std::unique_ptr<ProgramRun> slave, master;
    TopWindow slaveWindow, window;
};

} // namespace

TEST_F(TwoHosts, TheMasterFindsItsSlaveAndConnectsItFromTheMenu)
{
    startAndConnect();
    if (HasFatalFailure())
        return;

    // The master's operator locks the edit area with the title bar's lock: the command runs on the
    // master and, carried over the connection, on the slave; each covers its window with its lock
    // frame (a window of its own program, over the main window)
    const auto owner = [](unsigned long id) { return id & ~0x1FFFFFUL; };
    const auto lockFrame = [&](const TopWindow &main) {
        TopWindow frame;
        for (const TopWindow &w : x.topWindows()) {
            if (owner(w.id) == owner(main.id) && w.id != main.id && w.geometry == main.geometry)
                frame = w;
        }
        return frame;
    };
    ASSERT_EQ(lockFrame(window).id, 0u);
    ASSERT_EQ(lockFrame(slaveWindow).id, 0u);
    x.click(0, at(767, 20));
    const bool bothLocked = waitOrKeep(15000, QStringLiteral("lock"), [&] { return lockFrame(window).id && lockFrame(slaveWindow).id; });
    EXPECT_TRUE(bothLocked) << "master frame " << lockFrame(window).id << ", slave frame " << lockFrame(slaveWindow).id;

    // At the master's screen the operator unlocks on its frame: both programs unlock again
    if (bothLocked) {
        const TopWindow frame = lockFrame(window);
        x.raise(frame);
        x.focus(frame);
        XSession::pause(500);
        x.click(0, frame.geometry.center());
        const bool bothOpen = waitOrKeep(15000, QStringLiteral("unlock"), [&] { return !lockFrame(window).id && !lockFrame(slaveWindow).id; });
        EXPECT_TRUE(bothOpen) << "master frame " << lockFrame(window).id << ", slave frame " << lockFrame(slaveWindow).id;
    }
}

TEST_F(TwoHosts, TheMasterPushesItsNewProjectAndBothPlayItInStep)
{
    startAndConnect();
    if (HasFatalFailure())
        return;
    // Where the play page's canvas lies; the start page shows its grey recent-projects box there
    const QRect canvas(at(700, 450), QSize(400, 250));
    x.raise(slaveWindow);
    XSession::pause(500);
    ASSERT_LT(darkShare(canvas), 50) << "the slave shows its start page";
    x.raise(window);
    x.focus(window);
    XSession::pause(500);

    // A new project from "空白工程" at the master, with the dialog's own name and folder: Enter once
    // the dialog shows its fields
    const QList<TopWindow> beforeDialog = x.topWindows();
    x.click(0, at(282, 322));
    const TopWindow newProject = x.waitNewWindow(beforeDialog, 30000);
    if (newProject.id != 0)
        XSession::waitFor(10000, [&] { return textFields(x.grab(0, newProject.geometry)).size() >= 2; });
    x.key(QStringLiteral("Return"));
    const bool masterPlays = waitOrKeep(30000, QStringLiteral("noproject"), [&] { return darkShare(canvas) > 90; });
    ASSERT_TRUE(masterPlays) << "the master shows its new project's canvas";
    XSession::pause(2000);

    // 多联机 → 更新从端: the slave stands ticked in "选择从端"; confirm
    // Its frame is up before the button is pressed (a busy machine shows it late); an entry
    // whose click the busy menu lost is chosen once more, as a person would
    bool chooserShown = false;
    for (int attempt = 0; attempt < 2 && !chooserShown && !HasFatalFailure(); ++attempt) {
        if (dialogWindow().id == 0)
            multiHostEntry(1);
        chooserShown = attempt == 0 ? XSession::waitFor(20000, [&] { return dialogWindow().id != 0; })
                                    : waitOrKeep(30000, QStringLiteral("nochooser"), [&] { return dialogWindow().id != 0; });
    }
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(chooserShown) << "the slave chooser opens";
    // Its Ok once the chooser is painted and still
    XSession::waitFor(10000, [&] { return settled(dialogWindow().geometry); });
    x.click(0, at(715, 718));
    // The slave opens the project it was sent, stored in its own data folder
    const QString pushedFolder = slaveHome + QStringLiteral("/.local/share/Zorvane Vox/Project");
    const bool stored = XSession::waitFor(60000, [&] {
        for (const QString &guid : QDir(pushedFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (QFileInfo::exists(pushedFolder + QLatin1Char('/') + guid + QStringLiteral("/Project.Vox")))
                return true;
        }
        return false;
    });
    EXPECT_TRUE(stored) << "slave log:\n" << qPrintable(operationLogText(slaveHome).right(2000));
    bringUp(slaveWindow);
    const bool slavePlays = waitOrKeep(30000, QStringLiteral("slavenoproject"), [&] { return darkShare(canvas) > 90; });
    EXPECT_TRUE(slavePlays) << "the slave shows the pushed project's canvas";
    ASSERT_TRUE(bringUp(window)) << "the master's window comes up";
    x.focus(window);

    // The master's operator pauses the stage: the slave runs the same command, and the two meet
    // at each of its synchronisation points, woken by the master
    const QString slaveWoken = QStringLiteral("收到进度达成:127.0.0.1:Master");
    const QString masterHeard = QStringLiteral("收到进度更新消息：127.0.0.1:Slave ?redo@StagePlayControl");
    const int wokenBefore = count(operationLogText(slaveHome), slaveWoken);
    const int heardBefore = count(operationLogText(masterHome), masterHeard);
    // The transport buttons by the lit play button of the canvas foot (where they stand depends
    // on what else the foot shows); pause is the button before it
    const auto isAccent = [](QRgb c) { return qBlue(c) > 220 && qRed(c) < 70 && qGreen(c) > 100 && qGreen(c) < 170; };
    const QRect foot(at(420, 798), QSize(580, 28));
    ColourArea playing;
    XSession::waitFor(10000, [&] { return (playing = findColour(x.grab(0, foot), isAccent)).count > 40; });
    ASSERT_GT(playing.count, 40) << "the master's play button is not lit";
    const int playX = foot.left() + playing.bounds.center().x() - window.geometry.left();
    const int pauseX = playX - 47;
    x.click(0, at(pauseX, 812));
    const bool inStep = waitOrKeep(30000, QStringLiteral("notinstep"), [&] {
        return count(operationLogText(slaveHome), slaveWoken) >= wokenBefore + 3
               && count(operationLogText(masterHome), masterHeard) >= heardBefore + 2
               && operationLogText(slaveHome).contains(QStringLiteral("同步点进度达成: ?redo@StagePlayControl@UserCommand@CmdImpl@@UEAAXXZ 420"));
    });
    EXPECT_TRUE(inStep) << "slave log:\n" << qPrintable(operationLogText(slaveHome).right(3000)) << "\nmaster log:\n"
                        << qPrintable(operationLogText(masterHome).right(3000));

    // The transport buttons of both canvas areas show the pause the master's operator chose:
    // pause lit in the accent blue, play grey
    const auto lit = [&](const TopWindow &w, int x0) {
        const QRect button(w.geometry.topLeft() + QPoint(x0 - 14, 798), QSize(28, 28));
        return findColour(x.grab(0, button), isAccent).count;
    };
    EXPECT_TRUE(XSession::waitFor(10000, [&] { return lit(window, pauseX) > 40 && lit(window, playX) == 0; })) << "master";
    // The slave's window is on top once the status bar shows its own host name, not the master's
    ASSERT_TRUE(bringUp(slaveWindow)) << "the slave's window comes up";
    const bool slaveShowsPause = waitOrKeep(10000, QStringLiteral("slavebuttons"), [&] {
        return lit(slaveWindow, pauseX) > 40 && lit(slaveWindow, playX) == 0;
    });
    EXPECT_TRUE(slaveShowsPause) << "the slave's buttons follow the master's pause: pause " << lit(slaveWindow, pauseX)
                                 << ", play " << lit(slaveWindow, playX);
}

} // namespace acceptance
