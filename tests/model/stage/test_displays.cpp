// The screen detector on the test's own X server (two screens), the display topology through a
// recording runner, the identification panels and the debug information window.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "feedsfixture.h"
#include "surfaces/views/zdebuginfowidget.h"
#include "surfaces/views/zmarkscreen.h"
#include "surfaces/views/zsurfacesviewsinit.h"
#include "model/stage/zmonitormanager.h"
#include "model/stage/zmonitormarker.h"
#include "model/stage/zscreendetector.h"
#include "zvscriptedclient.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvtestenv.h"

namespace feedstest {

TEST(ScreenDetector, FollowsScreensComingGoingAndResizing)
{
    ZScreenDetector *detector = ZScreenDetector::instance();
    ASSERT_NE(detector, nullptr);
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2) << "the test's X server has two screens";
    EXPECT_EQ(detector->screens(), screens);
    QSignalSpy counts(detector, &ZScreenDetector::screenCountChanged);
    QSignalSpy sizes(detector, &ZScreenDetector::screenSizeChanged);
    QSignalSpy work(detector, &ZScreenDetector::screenWorkSizeChanged);
    QList<QScreen *> workScreens;
    QObject guard;
    QObject::connect(detector, &ZScreenDetector::screenWorkSizeChanged, &guard,
                     [&workScreens](QScreen *screen, int, int) { workScreens << screen; });

    // The application announces an added and a removed display
    QScreen *second = screens.at(1);
    emit qApp->screenAdded(second);
    emit qApp->screenRemoved(second);
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts.at(0).at(0).toInt(), screens.size());
    EXPECT_EQ(counts.at(1).at(0).toInt(), screens.size());

    // A task-bar change reaches only the work size; a geometry change the size
    emit second->availableGeometryChanged(QRect(0, 0, 1280, 690));
    EXPECT_EQ(work.size(), 1);
    EXPECT_EQ(sizes.size(), 0);
    EXPECT_EQ(workScreens, QList<QScreen *>{second});
    EXPECT_EQ(work.at(0).at(2).toInt(), 690);
    emit second->geometryChanged(QRect(0, 0, 1024, 768));
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_EQ(sizes.at(0).at(1).toInt(), 1024);
    EXPECT_EQ(sizes.at(0).at(2).toInt(), 768);

    EXPECT_EQ(detector->getPrimaryScreenRect(), QGuiApplication::primaryScreen()->geometry());
    int width = -1;
    int height = -1;
    detector->getPrimaryScreenSize(width, height);
    EXPECT_EQ(QSize(width, height), QGuiApplication::primaryScreen()->geometry().size());
}

TEST(ScreenDetector, TopologyFromCrtcs)
{
    const struct
    {
        QVector<QRect> crtcs;
        int type;
    } cases[] = {
        {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}, 2},
        {{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}, 4},
        {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1280, 720)}, 4},
        {{QRect(0, 0, 1920, 1080)}, 4},
        {{}, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZScreenDetector::displayConfigTypeOf(c.crtcs), c.type);
    // The test's server has one active CRTC
    EXPECT_EQ(ZScreenDetector::getDisplayConfigType(), 4);
    EXPECT_FALSE(ZScreenDetector::connectedOutputs().isEmpty());
}

TEST(ScreenDetector, SwitchRunsXrandrWithAnArgumentList)
{
    const QStringList outputs{"HDMI-1", "DP-1", "DP-2"};
    EXPECT_EQ(ZScreenDetector::displayModeArguments("/clone", outputs),
              (QStringList{"--output", "HDMI-1", "--auto", "--output", "DP-1", "--auto", "--same-as", "HDMI-1",
                           "--output", "DP-2", "--auto", "--same-as", "HDMI-1"}));
    EXPECT_EQ(ZScreenDetector::displayModeArguments("/extend", outputs),
              (QStringList{"--output", "HDMI-1", "--auto", "--output", "DP-1", "--auto", "--right-of", "HDMI-1",
                           "--output", "DP-2", "--auto", "--right-of", "DP-1"}));
    for (const char *refused : {"/internal", "; rm -rf /", "", "/clone /extend"})
        EXPECT_TRUE(ZScreenDetector::displayModeArguments(refused, outputs).isEmpty()) << refused;
    EXPECT_TRUE(ZScreenDetector::displayModeArguments("/clone", {}).isEmpty());

    QList<QPair<QString, QStringList>> started;
    bool startWorks = true;
    ZScreenDetector::setProgramRunner([&](const QString &program, const QStringList &arguments) {
        started.append({program, arguments});
        return startWorks;
    });
    ZScreenDetector::setSwitchSettleTime(20);
    const QStringList here = ZScreenDetector::connectedOutputs();
    EXPECT_TRUE(ZScreenDetector::switchDisplayMode("/extend"));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.at(0).first, QStringLiteral("/usr/bin/xrandr"));
    EXPECT_EQ(started.at(0).second, ZScreenDetector::displayModeArguments("/extend", here));

    EXPECT_FALSE(ZScreenDetector::switchDisplayMode("/mirror"));
    EXPECT_EQ(started.size(), 1);
    startWorks = false;
    EXPECT_FALSE(ZScreenDetector::switchDisplayMode("/clone"));
    EXPECT_EQ(started.size(), 2);
    ZScreenDetector::setProgramRunner({});
}

// Records the commands the marker sends to the display machines.
class SendingClient : public ZvScriptedClient
{
public:
    SendingClient()
    {
        own.role = 8; // not of role 2 until a test says so
        addHost(QStringLiteral("10.0.0.2"), 16);
    }
    // One-way requests to the display hosts
    void sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id, const ZDataPack &pack,
                     bool retry) override
    {
        ZvScriptedClient::sendRequest(future, name, id, pack, retry);
        shown.append({name, id, pack.value("bShow").toBool()});
    }

    struct Shown
    {
        QString name;
        int type;
        bool show;
    };
    QList<Shown> shown;
};

class Identification : public FeedsTest
{
protected:
    void SetUp() override
    {
        FeedsTest::SetUp();
        for (const QRect &rect : {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720), QRect(3200, 0, 1024, 768)}) {
            st_DisplayOutputStru output;
            output.left = rect.left();
            output.top = rect.top();
            output.right = rect.left() + rect.width();
            output.bottom = rect.top() + rect.height();
            container.outputs.append(output);
        }
        ZSDNetwork::instance()->setClient(&client);
    }
    void TearDown() override
    {
        MonitorMarkerGetter()->handleShowRequest(ZDataPack());
        ZSDNetwork::instance()->setClient(nullptr);
        ZSDNetwork::instance()->setRole(0);
        FeedsTest::TearDown();
    }
    SendingClient client;
};

TEST_F(Identification, PanelsNumberEveryOutputInItsCorner)
{
    ZMonitorMarker *marker = MonitorMarkerGetter();
    marker->showMarks();
    ASSERT_TRUE(marker->isMarking());
    QList<ZMarkScreen *> marks;
    for (IMarkScreen *mark : marker->marks())
        marks.append(ZMarkScreen::of(mark));
    ASSERT_EQ(marks.size(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(marks[i], nullptr) << "the views' panel";
        const QRect output = container.outputs.at(i).desktopRect();
        EXPECT_EQ(marks[i]->number(), i + 1);
        EXPECT_EQ(marks[i]->geometry(), QRect(output.right() - 495, output.bottom() - 341, 420, 300));
        EXPECT_TRUE(marks[i]->isVisible());
        EXPECT_TRUE(marks[i]->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(marks[i]->detailMode());
        EXPECT_TRUE(marks[i]->indexLabel()->text().contains(QString::number(i + 1)));
        // The application's own version, not a fixed one
        EXPECT_TRUE(marks[i]->versionLabel()->text().contains(ZMarkScreen::productVersion()));
        EXPECT_FALSE(marks[i]->versionLabel()->text().contains(QStringLiteral("4.8.0.19560")));
    }
    EXPECT_FALSE(ZMarkScreen::productVersion().isEmpty());
    // A click leaves a panel shown; a second show changes nothing
    QTest::mouseClick(marks[0], Qt::LeftButton);
    EXPECT_TRUE(marks[0]->isVisible());
    const QList<IMarkScreen *> shown = marker->marks();
    marker->showMarks();
    EXPECT_EQ(marker->marks(), shown);
    // Not of role 2: nothing is sent
    EXPECT_TRUE(client.shown.isEmpty());
    marker->clearMarks();
    EXPECT_FALSE(marker->isMarking());
}

// The marker makes its panels through the maker the views install at wiring; without one it shows
// none
TEST_F(Identification, PanelsComeThroughTheInstalledMaker)
{
    ZMonitorMarker *marker = MonitorMarkerGetter();
    installMarkScreenMaker(nullptr);
    marker->showMarks();
    const bool markedWithoutMaker = marker->isMarking();
    installMarkScreen();
    EXPECT_FALSE(markedWithoutMaker);
    marker->showMarks();
    ASSERT_EQ(marker->marks().size(), 3);
    for (IMarkScreen *mark : marker->marks()) {
        ZMarkScreen *panel = ZMarkScreen::of(mark);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->parent(), nullptr);
    }
    marker->clearMarks();
    EXPECT_FALSE(marker->isMarking());
}

TEST_F(Identification, DisplayMachinesFollowOnRole2)
{
    ZSDNetwork::instance()->setRole(2);
    ZMonitorMarker *marker = MonitorMarkerGetter();
    // Clearing sends even with nothing shown
    marker->clearMarks();
    marker->showMarks();
    marker->showMarks();
    marker->clearMarks();
    ASSERT_EQ(client.shown.size(), 3);
    const bool shows[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client.shown[i].name, QStringLiteral("10.0.0.2"));
        EXPECT_EQ(client.shown[i].type, 10012);
        EXPECT_EQ(client.shown[i].show, shows[i]);
    }
}

TEST_F(Identification, RequestActsLocallyOnly)
{
    ZSDNetwork::instance()->setRole(2);
    ZMonitorMarker *marker = MonitorMarkerGetter();
    ZDataPack show;
    show.setValue("bShow", true);
    EXPECT_TRUE(marker->handleShowRequest(show));
    EXPECT_EQ(marker->marks().size(), 3);
    // Without "bShow" the panels go; nothing is passed on
    EXPECT_TRUE(marker->handleShowRequest(ZDataPack()));
    EXPECT_FALSE(marker->isMarking());
    EXPECT_TRUE(client.shown.isEmpty());
}

// A 10012 another host sends reaches the marker through the network's handler, which answers
// true and never passes it on.
TEST_F(Identification, ReceivedRequestShowsAndClearsThePanels)
{
    ZSDNetwork::instance()->setRole(2);
    ZMonitorMarker *marker = MonitorMarkerGetter();
    ASSERT_TRUE(bool(ZSDNetwork::requestHandlers().value(10012))) << "registered at start-up";
    ZDataPack show;
    show.setValue("bShow", true);
    EXPECT_EQ(ZvScriptedClient::handle(10012, show), QVariant(true));
    EXPECT_EQ(marker->marks().size(), 3);
    EXPECT_EQ(ZvScriptedClient::handle(10012, ZDataPack()),
              QVariant(true));
    EXPECT_FALSE(marker->isMarking()) << "no \"bShow\" clears";
    EXPECT_TRUE(client.shown.isEmpty()) << "never passed on";
}

TEST_F(Identification, DisplaysComingOrGoingRebuildShownPanels)
{
    ZMonitorMarker *marker = MonitorMarkerGetter();
    emit ZScreenDetector::instance()->screenCountChanged(2);
    EXPECT_FALSE(marker->isMarking());
    marker->showMarks();
    container.outputs.removeLast();
    emit ZScreenDetector::instance()->screenCountChanged(2);
    EXPECT_EQ(marker->marks().size(), 2);
}

TEST(DebugInfoWidget, RefreshesFromItsDataFunction)
{
    ZDebugInfoWidget window;
    EXPECT_EQ(window.objectName(), QStringLiteral("ZDebugInfoWidget"));
    EXPECT_EQ(window.width(), 350);
    window.setTitle(QStringLiteral("全局信息"));
    EXPECT_EQ(window.title(), QStringLiteral("全局信息"));

    // Without a function the text stays empty while the timer runs
    window.startRefresh();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isRefreshing());
    window.getData();
    EXPECT_TRUE(window.text().isEmpty());

    int calls = 0;
    window.setDataFunction([&calls] { return QStringLiteral("frames %1").arg(++calls); });
    // A new function stops the refresh until it is started again
    EXPECT_FALSE(window.isRefreshing());
    window.startRefresh();
    ASSERT_TRUE(zvtest::waitUntil([&] { return calls >= 2; }, 5000));
    EXPECT_TRUE(window.text().startsWith(QStringLiteral("frames ")));

    const QString before = window.text();
    window.setDataFunction([]() -> QString { throw std::runtime_error("no data"); });
    window.getData();
    EXPECT_EQ(window.text(), before);
    window.startRefresh();
    EXPECT_TRUE(window.isRefreshing());
    window.stopRefresh();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isRefreshing());
}

} // namespace feedstest
