// The thumbnail grid and its tiles acting on the stages: scheduled calls and sub-programs.

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include "programlibfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "surfaces/mediapanels/zmediaplayarea.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "surfaces/mediapanels/zprogramlistwidget.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/user/zusercallerimpl.h"
#include "zvqueuedcommands.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"
#include "actions/commands/cmdopenpreplan.h"
#include "actions/commands/zguidmaps.h"
#include "base/core/zcommandrebuild.h"
#include "artnetsender.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/dmx/zdmxmanager.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/osc/zosc.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "drivers/remote/zremotepreplanrequests.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include <QJsonObject>
#include <QUdpSocket>
#include <QtEndian>

using namespace programlibtest;

namespace {

class GridOnStages : public ProgramLibTest
{
protected:
    void TearDown() override
    {
        grids.clear();
        ZConfiger::instance()->setConfigValue("RealMode", true);
        ProgramLibTest::TearDown();
    }
    ZMediaGroup *group(const QString &name, int type, ZMediaNode *parent)
    {
        return ZMediaManager::instance()->createGroup(ZSafeObjectRegistry::createGuid(), name, type,
                                                      qobject_cast<ZMediaGroup *>(parent), -1, false, true);
    }
    ZMediaPlayContainer *gridOf(ZMediaGroup *shown)
    {
        grids.push_back(std::make_unique<ZMediaPlayContainer>());
        ZMediaPlayContainer *grid = grids.back().get();
        grid->resize(600, 400);
        grid->setGroup(shown, {});
        return grid;
    }
    // Programs opened from the pre-plan or its clones on the stage.
    static int openedOn(ZPrePlanMediaItem *preplan, ZStageItem *stage)
    {
        int n = 0;
        for (ZProgramItem *program : preplan->programs(true))
            n += program->renderStage() == stage ? 1 : 0;
        return n;
    }
    static QAbstractButton *pushButton(ZMediaPlayerWidget *tile)
    {
        return qobject_cast<QAbstractButton *>(tile->part(QStringLiteral("btnProgPush")));
    }

    std::vector<std::unique_ptr<ZMediaPlayContainer>> grids;
};

// A left press and release at the widget's centre as the window system hands them: to the native
// window under the point (the widget's own or its nearest native parent's), stamped with the
// clock so that two of them within the double-click interval make a double click
void pressAndRelease(QWidget *widget, int &clock)
{
    QWidget *native = widget;
    while (native && !native->windowHandle())
        native = native->parentWidget();
    ASSERT_TRUE(native);
    QWindow *window = native->windowHandle();
    const QPointF local = widget->mapTo(native, widget->rect().center());
    const QPointF global = window->mapToGlobal(local.toPoint());
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                        ++clock);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, ++clock);
}

TEST_F(GridOnStages, AScheduledCallOpensThePrePlanOnceByTheGridHoldingIt)
{
    ZMediaGroup *top = group("预案", ZMediaManager::PrePlanGroupType, ZMediaManager::instance()->root());
    ZMediaGroup *first = group("甲", ZMediaManager::PrePlanGroupType, top);
    ZMediaGroup *second = group("乙", ZMediaManager::PrePlanGroupType, top);
    const QList<ZDataPack> packs = {storedPack("节目", {makeMedia(1, "定时视频")})};
    ZPrePlanMediaItem *preplan =
        createPrePlan(ZSafeObjectRegistry::createGuid(), packs, "定时", 0, 0, first, false);
    ASSERT_NE(preplan, nullptr);
    // Every grid hears the call; two show the group that holds it
    gridOf(second);
    gridOf(first);
    gridOf(top);
    gridOf(first);
    gridOf(folderA);

    struct Case
    {
        bool realMode;
        ZStageItem *stage;
    };
    // Each opening makes a program; a second one would replace the first on the stage
    int made = 0;
    container.onCreateProgram = [&made](ZProgramItem *) { ++made; };
    for (const Case &c : {Case{true, output}, Case{false, preedit}}) {
        ZConfiger::instance()->setConfigValue("RealMode", c.realMode);
        made = 0;
        // As the scheduler posts it: the resource id in the local 8-bit encoding, queued
        zmsg::post<ZMsg::OpenScheduledPreplan>(nullptr, preplan->guid().toLocal8Bit(), true);
        QCoreApplication::sendPostedEvents();
        // The opening runs from the user layer's pre-plan task queue
        ASSERT_TRUE(zvtest::runQueuedCommands());
        EXPECT_EQ(made, 1) << "once, however many grids show its group";
        EXPECT_EQ(openedOn(preplan, c.stage), 1);
        // The opened program keeps the pre-plan's stored invoke type, one the use rules know
        for (ZProgramItem *program : preplan->programs(true)) {
            if (program->renderStage() == c.stage)
                EXPECT_EQ(program->invokeType(), preplan->invokeType());
        }
    }
    made = 0;
    zmsg::post<ZMsg::OpenScheduledPreplan>(nullptr, ZSafeObjectRegistry::createGuid().toLocal8Bit(), true);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(made, 0) << "an unknown id opens nothing";
    container.onCreateProgram = nullptr;
}

TEST_F(GridOnStages, AScheduledTaskOpensItsPrePlanWhicheverViewItsLibraryPageShowsOrShowed)
{
    ZMediaGroup *top = group("预案", ZMediaManager::PrePlanGroupType, ZMediaManager::instance()->root());
    ZConfiger::instance()->setConfigValue("RealMode", true);
    ZScheduledManager *scheduler = ZScheduledManager::instance();
    QDateTime now(QDate(2026, 3, 2), QTime(20, 0, 0));
    scheduler->setClock([&now] { return now; });
    int made = 0;
    container.onCreateProgram = [&made](ZProgramItem *) { ++made; };
    using Mode = ZTabContainerWidget::ShowMode;
    const struct
    {
        const char *shown;
        QList<int> modes;
    } cases[] = {
        {"only ever a list", {Mode::ListMode}},
        {"only ever thumbnails", {Mode::ThumbMode}},
        {"a list, then thumbnails", {Mode::ListMode, Mode::ThumbMode}},
        {"thumbnails, then a list", {Mode::ThumbMode, Mode::ListMode}},
    };
    for (const auto &c : cases) {
        ZMediaGroup *shown = group(QString::fromUtf8(c.shown), ZMediaManager::PrePlanGroupType, top);
        const QList<ZDataPack> packs = {storedPack("节目", {makeMedia(1, "定时视频")})};
        ZPrePlanMediaItem *preplan =
            createPrePlan(ZSafeObjectRegistry::createGuid(), packs, "定时", 0, 0, shown, false);
        ASSERT_NE(preplan, nullptr) << c.shown;
        // The group's page of the library, in the views the operator chose
        ZTabContainerWidget page;
        page.resize(600, 400);
        page.setGroup(shown, {});
        for (int mode : c.modes)
            page.setShowMode(mode);

        // A task of the pre-plan due now, as the scheduler checks it
        st_ScheduledTaskStru task;
        task.name = preplan->name();
        task.content = QStringLiteral("播放预案");
        task.execTime = QDateTime(QDate(2026, 1, 1), now.time());
        task.resourceId = preplan->guid();
        st_ScheduledTaskRowStru row;
        row.fromTask(task);
        scheduler->removeAllTasks();
        scheduler->addTask(row);
        made = 0;
        scheduler->checkProjects();
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(zvtest::runQueuedCommands()) << c.shown;
        EXPECT_EQ(made, 1) << c.shown << ": the task opens its pre-plan once";
        EXPECT_EQ(openedOn(preplan, output), 1) << c.shown;
        // A check with nothing due: the same time may fire again for the next page
        now = now.addSecs(60);
        scheduler->checkProjects();
        now = now.addSecs(-60);
    }
    scheduler->removeAllTasks();
    scheduler->setClock({});
    container.onCreateProgram = nullptr;
}

// A pre-plan opened from outside the grid (the user layer's call that a shortcut, a device, the
// time code or the remote makes) is selected in the grid of its group, its tile alone, and the
// library's insert index becomes its index: the grid reads the opening's (pre-plan, stage) pair
TEST_F(GridOnStages, APrePlanOpenedFromOutsideIsSelectedAndTakesTheInsertIndex)
{
    ZMediaGroup *top = group("预案", ZMediaManager::PrePlanGroupType, ZMediaManager::instance()->root());
    ZMediaGroup *folder = group("甲", ZMediaManager::PrePlanGroupType, top);
    QList<ZPrePlanMediaItem *> preplans;
    for (const char *name : {"一", "二", "三"}) {
        const QList<ZDataPack> packs = {storedPack("节目", {makeMedia(1, QString::fromUtf8(name))})};
        preplans << createPrePlan(ZSafeObjectRegistry::createGuid(), packs, QString::fromUtf8(name), 0, 0, folder,
                                  false);
        ASSERT_NE(preplans.last(), nullptr);
    }
    ZMediaPlayContainer *grid = gridOf(folder);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    grid->selectMediaItems({preplans[0], preplans[1]});
    ZMediaManager::instance()->setInsertIndex(0);
    ZConfiger::instance()->setConfigValue("RealMode", true);
    ZUserCallerImpl::instance()->openPreplan(preplans[2]->guid(), output->guid(), 0, false, -1);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_EQ(openedOn(preplans[2], output), 1) << "the pre-plan was opened (a clone of it)";
    EXPECT_EQ(grid->selectedItems(), QList<ZMediaItemBase *>{preplans[2]});
    EXPECT_EQ(ZMediaManager::instance()->insertIndex(), preplans[2]->indexInParent());
}

// ---- A pre-plan opened from outside the grid, opener by opener ----

class GridOpeners;

struct Opener
{
    const char *name;
    std::function<void(GridOpeners &, ZPrePlanMediaItem *)> open;
};
void PrintTo(const Opener &opener, std::ostream *os) { *os << opener.name; }

class GridOpeners : public GridOnStages, public ::testing::WithParamInterface<Opener>
{
public:
    // The pre-plan's own key, pressed in the window that holds the application's keys.
    void pressItsKey(ZPrePlanMediaItem *preplan)
    {
        QWidget scope;
        scope.resize(100, 100);
        ZShortCutManager::instance()->setDefaultScope(&scope);
        scope.show();
        scope.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&scope));
        preplan->setShortcut(QStringLiteral("F9"));
        QTest::keyClick(&scope, Qt::Key_F9);
        preplan->setShortcut(QString());
        ZShortCutManager::instance()->setDefaultScope(nullptr);
    }
    // A task of the scheduler for the pre-plan, due now on the scheduler's clock.
    void scheduleIt(ZPrePlanMediaItem *preplan)
    {
        ZScheduledManager *scheduler = ZScheduledManager::instance();
        // Another minute each time: the scheduler fires a task once while it matches, and a
        // repeated run in this process would be the same task at the same time
        static int calls = 0;
        const QDateTime now(QDate(2026, 3, 2), QTime(12, 0).addSecs(60 * ++calls));
        scheduler->setClock([now] { return now; });
        st_ScheduledTaskStru task;
        task.name = preplan->name();
        task.content = QStringLiteral("播放预案");
        task.execTime = now;
        task.resourceId = preplan->guid();
        st_ScheduledTaskRowStru row;
        row.fromTask(task);
        scheduler->addTask(row);
        scheduler->checkProjects();
        QCoreApplication::sendPostedEvents();
        scheduler->removeAllTasks();
        scheduler->setClock({});
    }
    // The tablet's "ZorvaneMsg_PlayPrePlan" request.
    void askTheTablet(ZPrePlanMediaItem *preplan)
    {
        ZRemotePrePlanRequests(QStringLiteral("tab-1"))
            .playPrePlan(QJsonObject{{QStringLiteral("params"), QJsonObject{{QStringLiteral("id"), preplan->guid()}}}});
    }
    // The opening as a peer's command arrives: rebuilt from its pack.
    void runAPeersCommand(ZPrePlanMediaItem *preplan)
    {
        QMap<QString, QString> map;
        CmdImpl::UserCommand::fillPreplanGuidMap(preplan->guid(), map);
        ZCMD::executeRebuilt(ZCMD::ZCommandPtr(new CmdImpl::UserCommand::OpenPreplan(
            preplan->guid(), ZSafeObjectRegistry::createGuid(), map, output->guid(), 1)));
    }
    // A desk's OSC message of the pre-plan key of its place, over UDP to the input.
    void sendOsc(ZPrePlanMediaItem *preplan)
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 port = probe.localPort();
        probe.close();
        ZConfiger::instance()->setConfigValue(QStringLiteral("OSCInPort"), int(port));
        ZOsc *osc = ZOsc::instance();
        ASSERT_TRUE(osc->open());
        ZExternalControlInvoker::instance()->addDevice(osc);
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
        const auto padded = [](QByteArray bytes) {
            bytes.append(char(0));
            while (bytes.size() % 4)
                bytes.append(char(0));
            return bytes;
        };
        QByteArray one(4, '\0');
        qToBigEndian(1.0f, one.data());
        const QByteArray datagram =
            padded(QStringLiteral("/osc/Plan/%1").arg(preplan->indexInParent() + 1).toLatin1()) + padded(",f") + one;
        QUdpSocket desk;
        ASSERT_EQ(desk.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port), datagram.size());
        // Read as the socket tells of it; the call goes to the user layer's pre-plan queue
        ZUserCallerImpl *user = ZUserCallerImpl::instance();
        EXPECT_TRUE(zvtest::waitUntil([&] {
            return user->pendingPreplanTasks() > 0 || user->isPreplanTaskRunning() || openedOn(preplan, output) == 1;
        }, 5000)) << "the OSC key called nothing";
        osc->close();
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    }
    // A lighting desk's Art-Net frame raising the channel bound to the pre-plan key of its place.
    void sendDmx(ZPrePlanMediaItem *preplan)
    {
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
        ZDmxManager *mapping = ZDmxManager::instance();
        const auto key = ExternalControlID(ECID_Plan1 + preplan->indexInParent());
        const st_DmxInvokeConfStru before = mapping->invokeConf(key);
        st_DmxInvokeConfStru bound = before;
        bound.chno = 9;
        mapping->setInvokeConf(key, bound);
        // The desk's last frame had the channel down
        mapping->onControlInput(externaltest::frame());
        ZDmx *dmx = externaltest::receiverOnFreePort();
        ZExternalControlInvoker::instance()->addDevice(dmx);
        const externaltest::SendResult sent =
            externaltest::sendDatagrams(dmx->boundPort(), {externaltest::artDmx(0, externaltest::frame({{10, 255}}))});
        EXPECT_TRUE(sent.ran) << qPrintable(sent.error);
        ZUserCallerImpl *user = ZUserCallerImpl::instance();
        EXPECT_TRUE(zvtest::waitUntil([&] {
            return user->pendingPreplanTasks() > 0 || user->isPreplanTaskRunning() || openedOn(preplan, output) == 1;
        }, 5000)) << "the DMX channel called nothing";
        mapping->onControlInput(externaltest::frame());
        mapping->setInvokeConf(key, before);
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    }
    // A message of a MIDI input port, as RtMidi's callback hands it to the input device (the
    // machine has no MIDI port of its own: the port is listed by name, as the device lists them)
    static void midiPortSays(const QString &port, const QByteArray &message)
    {
        ZMidiIn *in = ZMidiIn::instance();
        ZExternalControlInvoker::instance()->addDevice(in);
        in->updatePorts({port});
        in->receiveMessage(0, message);
    }
    // A controller's note bound to the pre-plan key of its place.
    void playAMidiNote(ZPrePlanMediaItem *preplan)
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("MidiAllChn"), true);
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
        ZMidiExtrnalControlManager *mapping = ZMidiExtrnalControlManager::instance();
        const auto key = ExternalControlID(ECID_Plan1 + preplan->indexInParent());
        const st_MidiInvokeConfStru before = mapping->invokeConf(key);
        st_MidiInvokeConfStru bound = before;
        bound.chno = {0, 0, quint8(48)};
        mapping->setInvokeConf(key, bound);
        midiPortSays(QStringLiteral("pads:out"), QByteArray("\x90\x30\x64", 3));
        ZUserCallerImpl *user = ZUserCallerImpl::instance();
        EXPECT_TRUE(zvtest::waitUntil([&] {
            return user->pendingPreplanTasks() > 0 || user->isPreplanTaskRunning() || openedOn(preplan, output) == 1;
        }, 5000)) << "the MIDI note called nothing";
        ZMidiIn::instance()->updatePorts({});
        mapping->setInvokeConf(key, before);
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    }
    // MIDI time code from the time code port jumping into the pre-plan's entry of the sequence in use.
    void runTheTimeCodeIntoIt(ZPrePlanMediaItem *preplan)
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("TimeCodeMode"), 0);
        config->setConfigValue(QStringLiteral("MTCOffset"), 0.0);
        config->setConfigValue(QStringLiteral("MTCDeviceName"), QStringLiteral("clock"));
        ZTimeCodeManager *manager = ZTimeCodeManager::instance();
        TimeCodePreplan__ entry;
        entry.resourceId = preplan->guid();
        entry.hour = 0;
        entry.minute = 0;
        entry.second = 10;
        entry.millisecond = 0;
        TimeCodePreplansOrder__ order;
        order.name = QStringLiteral("show");
        order.guid = ZSafeObjectRegistry::createGuid();
        order.preplans = {entry};
        manager->clearTimeCodePreplans();
        manager->addTimeCodePreplansOrder(order);
        manager->setCurrentUseOrderIndex(0);
        // A full frame at 00:00:10:00, 25 frames a second
        midiPortSays(QStringLiteral("clock:mtc"), QByteArray("\xf0\x7f\x7f\x01\x01\x20\x00\x0a\x00\xf7", 10));
        EXPECT_TRUE(zvtest::waitUntil([&] {
            zvtest::runQueuedCommands();
            return openedOn(preplan, output) == 1;
        }, 10000)) << "the time code called nothing";
        // The clock's stop ends the following
        ZMidiIn::instance()->receiveMessage(0, QByteArray("\xfc", 1));
        EXPECT_TRUE(zvtest::waitUntil([&] { return !manager->isFollowing(); }, 5000));
        ZMidiIn::instance()->updatePorts({});
        manager->clearTimeCodePreplans();
    }
};

// Whoever opens it, the opened pre-plan's tile alone is chosen in the grid of its group, and the
// library's insert index becomes its index
TEST_P(GridOpeners, TheOpenedPrePlanIsChosenInItsGridAndTakesTheInsertIndex)
{
    ZMediaGroup *top = group("预案", ZMediaManager::PrePlanGroupType, ZMediaManager::instance()->root());
    ZMediaGroup *folder = group("甲", ZMediaManager::PrePlanGroupType, top);
    QList<ZPrePlanMediaItem *> preplans;
    for (const char *name : {"一", "二", "三"}) {
        const QList<ZDataPack> packs = {storedPack("节目", {makeMedia(1, QString::fromUtf8(name))})};
        preplans << createPrePlan(ZSafeObjectRegistry::createGuid(), packs, QString::fromUtf8(name), 0, 0, folder,
                                  false);
        ASSERT_NE(preplans.last(), nullptr);
    }
    ZMediaManager::instance()->setCurrentGroup(folder);
    ZMediaPlayContainer *grid = gridOf(folder);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    grid->selectMediaItems({preplans[0], preplans[1]});
    ZMediaManager::instance()->setInsertIndex(0);
    ZConfiger::instance()->setConfigValue("RealMode", true);

    GetParam().open(*this, preplans[2]);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        zvtest::runQueuedCommands();
        return openedOn(preplans[2], output) == 1;
    }, 10000)) << "the pre-plan was not opened";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(grid->selectedItems(), QList<ZMediaItemBase *>{preplans[2]});
    EXPECT_EQ(ZMediaManager::instance()->insertIndex(), preplans[2]->indexInParent());
    ZMediaManager::instance()->setCurrentGroup(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, GridOpeners,
    ::testing::Values(Opener{"Shortcut", [](GridOpeners &t, ZPrePlanMediaItem *p) { t.pressItsKey(p); }},
                      Opener{"Scheduler", [](GridOpeners &t, ZPrePlanMediaItem *p) { t.scheduleIt(p); }},
                      Opener{"Tablet", [](GridOpeners &t, ZPrePlanMediaItem *p) { t.askTheTablet(p); }},
                      Opener{"Peer", [](GridOpeners &t, ZPrePlanMediaItem *p) { t.runAPeersCommand(p); }},
                      Opener{"Osc", [](GridOpeners &t, ZPrePlanMediaItem *p) { t.sendOsc(p); }},
                      Opener{"Dmx", [](GridOpeners &t, ZPrePlanMediaItem *p) { t.sendDmx(p); }},
                      Opener{"Midi", [](GridOpeners &t, ZPrePlanMediaItem *p) { t.playAMidiNote(p); }},
                      Opener{"TimeCode", [](GridOpeners &t, ZPrePlanMediaItem *p) { t.runTheTimeCodeIntoIt(p); }}),
    [](const ::testing::TestParamInfo<Opener> &info) { return std::string(info.param.name); });

TEST_F(GridOnStages, ADoubleClickOnAPrePlanTileCallsItOnceWhereverItsClicksLand)
{
    ZMediaGroup *top = group("预案", ZMediaManager::PrePlanGroupType, ZMediaManager::instance()->root());
    ZMediaGroup *folder = group("甲", ZMediaManager::PrePlanGroupType, top);
    const QList<ZDataPack> packs = {storedPack("节目", {makeMedia(1, "双击视频")})};
    ZPrePlanMediaItem *preplan = createPrePlan(ZSafeObjectRegistry::createGuid(), packs, "双击", 0, 0, folder, false);
    ASSERT_NE(preplan, nullptr);
    ZMediaPlayContainer *grid = gridOf(folder);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    ZMediaPlayerWidget *tile = grid->tileOf(preplan);
    ASSERT_TRUE(tile);
    QWidget *playButton = tile->part(QStringLiteral("btnPlayPrePlan"));
    ASSERT_TRUE(playButton);
    const auto hover = [tile](bool in) {
        QEvent crossing(in ? QEvent::Enter : QEvent::Leave);
        QApplication::sendEvent(tile, &crossing);
    };
    hover(true);
    ASSERT_TRUE(playButton->isVisible()) << "hovering shows the play-pre-plan button over the picture";
    hover(false);

    // The button stands over the middle of the picture while the pointer is on the tile: the
    // clicks of a double click there land on it, on the picture, or the first on one, the second
    // on the other as the button comes or goes between them
    struct Case
    {
        const char *name;
        bool firstOnButton;
        bool secondOnButton;
    };
    const Case cases[] = {
        {"both on the play-pre-plan button", true, true},
        {"both on the picture", false, false},
        {"the first on the button, which is gone for the second", true, false},
        {"the first on the picture, the second on the button shown since", false, true},
    };
    int made = 0;
    container.onCreateProgram = [&made](ZProgramItem *) { ++made; };
    ZConfiger::instance()->setConfigValue("RealMode", true);
    int clock = QTest::lastMouseTimestamp + 100000;
    for (const Case &c : cases) {
        made = 0;
        clock += 100000;
        hover(c.firstOnButton);
        pressAndRelease(c.firstOnButton ? playButton : tile->playArea(), clock);
        hover(c.secondOnButton);
        pressAndRelease(c.secondOnButton ? playButton : tile->playArea(), clock);
        hover(false);
        ASSERT_TRUE(zvtest::runQueuedCommands()) << c.name;
        EXPECT_EQ(made, 1) << c.name << ": one call of the pre-plan";
        EXPECT_EQ(openedOn(preplan, output), 1) << c.name;
    }
    QTest::lastMouseTimestamp = clock + 100000;
    container.onCreateProgram = nullptr;
}

TEST_F(GridOnStages, ASubProgramTilePushesOverTheWorkingStageAndPullsOff)
{
    ZMediaGroup *library = group("子节目", ZMediaManager::SubProgramGroupType, ZMediaManager::instance()->root());
    ZMediaGroup *folder = group("子节目-文件夹1", ZMediaManager::SubProgramGroupType, library);
    ZPrePlanMediaItem *sub = addProgram("角标", folder, 2);
    ZPrePlanMediaItem *plain = addProgram("片头", folder, 1);
    ZMediaPlayContainer *grid = gridOf(folder);
    ZMediaPlayerWidget *tile = grid->tileOf(sub);
    ASSERT_TRUE(tile && grid->tileOf(plain));
    EXPECT_FALSE(pushButton(tile)->isHidden());
    EXPECT_EQ(tile->visibleParts(), 0x410);
    EXPECT_TRUE(pushButton(grid->tileOf(plain))->isHidden());

    // The operator plays a program on the output
    ZProgramItem *main = makeProgram("主节目");
    ASSERT_TRUE(main->createProgCoreObj());
    main->open(output, true);
    output->setRenderCanvas(main->renderCanvas());
    main->setProgramPlaying(true);
    ZStageManager::instance()->setCurrentStage(output);

    struct Case
    {
        bool realMode;
        ZStageItem *stage;
        bool plays;
    };
    for (const Case &c : {Case{true, output, true}, Case{false, preedit, false}}) {
        ZConfiger::instance()->setConfigValue("RealMode", c.realMode);
        log.clear();
        pushButton(tile)->click();
        ASSERT_TRUE(zvtest::runQueuedCommands());
        const QList<ZProgramItem *> pushed = tile->subProgramsOnStage();
        ASSERT_EQ(pushed.size(), 1) << c.realMode;
        ZProgramItem *program = pushed.first();
        EXPECT_EQ(program->renderStage(), c.stage);
        EXPECT_TRUE(program->isProgramUsing());
        EXPECT_TRUE(c.stage->programList().contains(program));
        const QString core = recording::nameOf(program->coreObj());
        const QStringList calls = log.callsOf(core);
        EXPECT_TRUE(calls.contains(core + ".SetEnable(1)")) << calls.join("; ").toStdString();
        EXPECT_EQ(!calls.filter(core + ".Play(").isEmpty(), c.plays) << calls.join("; ").toStdString();
        EXPECT_EQ(sub->color(), QColor(102, 101, 255));
        EXPECT_TRUE(pushButton(tile)->isChecked());
        EXPECT_NE(sub->usingState(), 0);
        EXPECT_TRUE(main->renderStage() == output && output->programList().contains(main)) << "pushed over it";

        // Pushing again opens no second copy
        tile->onBtnClicked_PushSubProgram();
        ASSERT_TRUE(zvtest::runQueuedCommands());
        EXPECT_EQ(openedOn(sub, c.stage), 1);

        pushButton(tile)->click();
        EXPECT_TRUE(log.callsOf(core).contains(core + ".SetEnable(0)")) << log.callsOf(core).join("; ").toStdString();
        EXPECT_EQ(openedOn(sub, c.stage), 0);
        EXPECT_FALSE(c.stage->programList().contains(program));
        EXPECT_EQ(sub->color(), QColor(252, 91, 152));
        EXPECT_FALSE(pushButton(tile)->isChecked());
        EXPECT_EQ(sub->usingState(), 0);
        EXPECT_TRUE(output->programList().contains(main));
    }

    // The tile of a pre-plan that is no sub-program pushes nothing
    const int programs = int(output->programList().size());
    grid->tileOf(plain)->onBtnClicked_PushSubProgram();
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(int(output->programList().size()), programs);
    EXPECT_EQ(openedOn(plain, output), 0);

    // A pull from elsewhere (the program list's stop) unchecks the tile's button
    ZConfiger::instance()->setConfigValue("RealMode", true);
    pushButton(tile)->click();
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_TRUE(pushButton(tile)->isChecked());
    for (ZProgramItem *program : tile->subProgramsOnStage())
        ZProgramManager::instance()->removeProgram(program);
    sub->updateUsingState();
    EXPECT_FALSE(pushButton(tile)->isChecked());
    output->setRenderCanvas(nullptr);
}

} // namespace
