// The echo view on the recording engine: the mapping of the screens into the view, the echo and
// background rects and the messages that build and show them.

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include "feedsfixture.h"
#include "model/stage/zcanvasitem.h"
#include "zvtestenv.h"
#include "model/stage/zmonitormanager.h"
#include "surfaces/views/zanalogmonitor.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "actions/commands/cmdusercopyoutputtopreedit.h"
#include "base/core/zcommandmanager.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/show/zprogramitem.h"
#include "model/show/zswitchdetector.h"
#include "../../base/toolkit/toolkittestutil.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zprogramechocontainer.h"
#include "surfaces/views/zprogramechowidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include <QSlider>
#include <QTimer>
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "zvsettingschange.h"
#include "zvswitchmessages.h"

namespace feedstest {

class Echo : public FeedsTest
{
protected:
    void SetUp() override
    {
        FeedsTest::SetUp();
        config->setConfigValue("EnableEchoRender", true);
        config->setConfigValue("RT_BlackOutput", false);
        config->setConfigValue("OutputTop", false);
        view = std::make_unique<ZProgramEchoWidget>();
        view->resize(410, 310);
        stage = std::make_unique<ZStageItem>(ZStageIds::OutputStage, QStringLiteral("output"));
    }
    void TearDown() override
    {
        view.reset();
        stage.reset();
        FeedsTest::TearDown();
    }
    void bind() { zmsg::post<ZMsg::StageCreated>(nullptr, stage.get(), false); }
    QList<ZRenderRectBase *> echoRects() const { return ZRenderRectManager::instance()->getRenderRectListOfGroup(3); }

    ZConfiger *config = ZConfiger::instance();
    std::unique_ptr<ZProgramEchoWidget> view;
    std::unique_ptr<ZStageItem> stage;
};

TEST_F(Echo, ScreensFitTheViewWithAMargin)
{
    addScreen(QStringLiteral("屏幕1"), 100, 100, 800, 600);
    addScreen(QStringLiteral("屏幕2"), 900, 100, 800, 600);
    view->updateMapping();
    // Box 1600 x 600 from (100, 100) into 400 x 300
    EXPECT_FLOAT_EQ(view->scale(), 0.25f);
    EXPECT_EQ(view->origin(), QPoint(100, 100));
    EXPECT_DOUBLE_EQ(view->offset().x(), 5.0);
    EXPECT_DOUBLE_EQ(view->offset().y(), 80.0);
    const PointRect mapped = view->mapToView(pointRectFromRect(QRectF(900, 100, 800, 600)));
    EXPECT_DOUBLE_EQ(mapped.pt[0].x, 205.0);
    EXPECT_DOUBLE_EQ(mapped.pt[0].y, 80.0);
    EXPECT_DOUBLE_EQ(mapped.pt[1].x, 405.0);
    // The lower corners reach one pixel further down; x gets no extra pixel
    EXPECT_DOUBLE_EQ(mapped.pt[2].y, 231.0);
    EXPECT_DOUBLE_EQ(mapped.pt[3].y, 231.0);
    EXPECT_DOUBLE_EQ(mapped.pt[3].x, 405.0);
}

TEST_F(Echo, NothingToBoundMapsTheDefaultBox)
{
    view->updateMapping();
    EXPECT_EQ(view->origin(), QPoint(0, 0));
    EXPECT_FLOAT_EQ(view->scale(), qMin(400.0f / 2048.0f, 300.0f / 1300.0f));
}

TEST_F(Echo, BindingMakesTheWindowAndTheBackground)
{
    bind();
    ASSERT_EQ(view->stage(), stage.get());
    ASSERT_NE(view->echoWindow(), nullptr);
    EXPECT_EQ(view->echoWindow()->name(), QStringLiteral("回显窗口"));
    ASSERT_NE(view->backgroundRect(), nullptr);
    EXPECT_EQ(view->backgroundRect()->name(), QStringLiteral("Frame[EchoBackground]->Window[回显窗口]"));
    const PointRect whole = view->backgroundRect()->baseDstRect();
    EXPECT_DOUBLE_EQ(whole.pt[3].x, 410.0);
    EXPECT_DOUBLE_EQ(whole.pt[3].y, 310.0);
    // Another real-side stage while one is bound is not echoed
    ZStageItem zeta(ZStageIds::ZetaOutputStage, QStringLiteral("zeta"));
    zmsg::post<ZMsg::StageCreated>(nullptr, &zeta, false);
    EXPECT_EQ(view->stage(), stage.get());
    // Its removal unbinds
    zmsg::post<ZMsg::StageRemoved>(nullptr, stage.get(), false);
    EXPECT_EQ(view->stage(), nullptr);
    EXPECT_EQ(view->echoWindow(), nullptr);
}

TEST_F(Echo, BackgroundCoversWhenEchoIsOffBlackOrWithoutScreens)
{
    bind();
    view->show();
    const struct
    {
        bool echo;
        bool black;
        bool screens;
        bool visible;
        bool covered;
    } cases[] = {
        {true, false, true, true, false}, {false, false, true, true, true}, {true, true, true, true, true},
        {true, false, false, true, true}, {false, true, false, false, false},
    };
    for (const auto &c : cases) {
        config->setConfigValue("EnableEchoRender", c.echo);
        config->setConfigValue("RT_BlackOutput", c.black);
        container.screenItems.clear();
        if (c.screens)
            addScreen(QStringLiteral("屏幕1"), 0, 0, 100, 100);
        view->updateBackground(c.visible);
        EXPECT_EQ(view->backgroundRect()->isVisible(), c.covered)
            << c.echo << c.black << c.screens << c.visible;
    }
}

TEST_F(Echo, CanvasesAndScreensGetEchoRects)
{
    ZMonitorItem *first = addScreen(QStringLiteral("屏幕1"), 0, 0, 1920, 1080);
    bind();
    view->show();
    // A canvas added to the echoed stage: one rect per screen
    ZCanvasItem *canvas = stage->createCanvas(ZSafeObjectRegistry::createGuid(), QStringLiteral("画布1"));
    ASSERT_EQ(echoRects().size(), 1);
    ZRenderRectBase *rect = echoRects().first();
    EXPECT_EQ(rect->name(), QStringLiteral("Canvas[画布1(屏幕1)]->Window[回显窗口]"));
    EXPECT_EQ(rect->owner(), first);
    EXPECT_TRUE(rect->isVisible());

    // A screen announced later: one rect per canvas of the stage that has its engine target (the
    // background canvas makes its target late)
    ZMonitorItem *second = addScreen(QStringLiteral("屏幕2"), 1920, 0, 1920, 1080);
    zmsg::post<ZMsg::MonitorItemAdded>(nullptr, second, false);
    int drawn = 0;
    for (ZCanvasItem *each : stage->canvasList(true))
        drawn += each->renderTarget() ? 1 : 0;
    EXPECT_EQ(echoRects().size(), 1 + drawn);
    // A canvas whose target is made late gets its rect on every screen then, once
    const int withoutLate = echoRects().size();
    for (ZCanvasItem *each : stage->canvasList(true)) {
        if (!each->renderTarget() && each->ensureRenderTarget()) {
            EXPECT_EQ(echoRects().size(), withoutLate + 2);
            zmsg::post<ZMsg::CanvasAdded>(stage.get(), each, false);
            EXPECT_EQ(echoRects().size(), withoutLate + 2);
        }
    }
    // Every rect follows the mapping of both screens
    for (ZRenderRectBase *echo : echoRects()) {
        auto *owner = dynamic_cast<ZMonitorItem *>(echo->owner());
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(pointRectEquals(echo->baseDstRect(), view->mapToView(owner->getInfo().position)));
    }

    // Echo switched off hides every echo rect and shows the background
    zvtest::changeSettings({{"EnableEchoRender", false}});
    for (ZRenderRectBase *echo : echoRects())
        EXPECT_FALSE(echo->isVisible());
    EXPECT_TRUE(view->backgroundRect()->isVisible());

    // Canvases of other stages are ignored
    ZStageItem other(ZStageIds::PreeditStage, QStringLiteral("preedit"));
    const int before = echoRects().size();
    other.createCanvas(ZSafeObjectRegistry::createGuid(), QStringLiteral("画布2"));
    EXPECT_EQ(echoRects().size(), before);
    Q_UNUSED(canvas);
}

// Outputs kept on top hide the view only where an output window lies over it: an output window
// elsewhere (or on another screen) leaves the view showing the output
TEST_F(Echo, AnOutputWindowOnTopHidesTheViewOnlyWhereItLiesOverIt)
{
    ZMonitorItem *monitor = addMonitor(QStringLiteral("输出1"));
    addScreen(QStringLiteral("屏幕1"), 0, 0, 1920, 1080);
    bind();
    view->move(0, 0);
    view->show();
    ASSERT_TRUE(zvtest::waitUntil([&] { return view->isVisible(); }, 5000));
    auto output = std::make_unique<ZAnalogMonitor>();
    ZAnalogMonitor *window = output.get();
    window->bindMonitor(monitor);
    ASSERT_EQ(monitor->bindedAnalog(), window);
    config->setConfigValue("OutputTop", true);
    const QRect view_(view->mapToGlobal(QPoint(0, 0)), view->size());
    const auto placed = [&](const QRect &where) {
        window->setGeometry(where);
        window->show();
        zvtest::waitUntil([&] { return window->isVisible() && window->geometry() == where; }, 5000);
        zmsg::post<ZMsg::OutputsRebuilt>(nullptr, false);
        return view->echoWindow()->isVisible();
    };
    EXPECT_TRUE(placed(QRect(view_.right() + 40, view_.bottom() + 40, 320, 180))) << "an output window beside the view";
    EXPECT_FALSE(placed(view_.adjusted(20, 20, 0, 0))) << "an output window over the view";
    zvtest::changeSettings({{"OutputTop", false}});
    EXPECT_TRUE(view->echoWindow()->isVisible()) << "outputs not on top";
    window->bindMonitor(nullptr);
    output.reset();
}

} // namespace feedstest

namespace feedstest {

class EchoPanel : public FeedsTest
{
protected:
    std::unique_ptr<ZProgramEchoContainer> panel = std::make_unique<ZProgramEchoContainer>();
};

TEST_F(EchoPanel, PlayStateOfTheRealStageChecksOneButton)
{
    ZStageItem real(ZStageIds::OutputStage, QStringLiteral("output"));
    ZStageItem preedit(ZStageIds::PreeditStage, QStringLiteral("preedit"));
    const struct
    {
        int state;
        bool play;
        bool pause;
        bool stop;
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {5, false, false, false}};
    for (const auto &c : cases) {
        real.setPlayState(c.state);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(panel->playButton()->isChecked(), c.play) << c.state;
        EXPECT_EQ(panel->pauseButton()->isChecked(), c.pause) << c.state;
        EXPECT_EQ(panel->stopButton()->isChecked(), c.stop) << c.state;
    }
    // A pre-edit stage's state changes nothing
    preedit.setPlayState(0);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(panel->playButton()->isChecked());
}

TEST_F(EchoPanel, BlackSwitchDrivesTheBlackButton)
{
    zmsg::post<ZMsg::BlackSwitchBegin>(nullptr, true, false);
    EXPECT_TRUE(panel->blackButton()->isChecked());
    EXPECT_FALSE(panel->blackButton()->isEnabled());
    zmsg::post<ZMsg::BlackSwitchEnd>(nullptr, true, false);
    EXPECT_TRUE(panel->blackButton()->isChecked());
    EXPECT_TRUE(panel->blackButton()->isEnabled());
    EXPECT_EQ(panel->volumeButton()->toolTip(), QStringLiteral("静音[Alt+V]"));
    EXPECT_TRUE(panel->levelTimer().isActive());
    EXPECT_EQ(panel->levelTimer().interval(), 100);
}

TEST_F(EchoPanel, VolumeAndMuteFollowTheSettingsSilently)
{
    ZConfiger::instance()->setConfigValue("Volume", 40);
    ZConfiger::instance()->setConfigValue("Mute", true);
    int volumeRuns = 0;
    QObject::connect(panel->volumeSlider(), &QSlider::valueChanged, [&volumeRuns] { ++volumeRuns; });
    zmsg::post<ZMsg::VolumeChanged>(nullptr, false);
    zmsg::post<ZMsg::MuteChanged>(nullptr, false);
    EXPECT_EQ(panel->volumeSlider()->value(), 40);
    EXPECT_TRUE(panel->volumeButton()->isChecked());
    // The signals were blocked: no listener ran
    EXPECT_EQ(volumeRuns, 0);
}

// The copy button and message 1294 run the facade's copy: a tip while the edit area is locked,
// nothing while a switch runs, else one queued copy whose map names the output's programs.
TEST_F(EchoPanel, CopyToPreeditIsRefusedWhileLockedAndQueuedOtherwise)
{
    ZConfiger *config = ZConfiger::instance();
    ZCMD::pendingCommands().clear();
    EXPECT_EQ(panel->switchButton()->toolTip(), QStringLiteral("复制输出到预编"));
    const auto drain = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    config->setConfigValue("RT_Locked", true);
    QString title;
    QString text;
    toolkittest::onModal([&](QDialog *dialog) {
        auto *frame = dialog->findChild<ZFrameDialog *>();
        title = frame ? frame->windowTitle() : dialog->windowTitle();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            text += label->text();
        dialog->reject();
    });
    panel->switchButton()->click();
    EXPECT_EQ(title, QStringLiteral("添加文件"));
    EXPECT_TRUE(text.contains(QStringLiteral("编辑区已被锁定，请解除锁定后操作!"))) << text.toStdString();
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    config->setConfigValue("RT_Locked", false);

    zvtest::beginPreplanSwitch();
    zmsg::post<ZMsg::CopyOutputToPreedit>(nullptr, false);
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty()) << "no copy while a switch runs";
    zvtest::endPreplanSwitch();
    ASSERT_TRUE(ZSwitchDetector::instance()->canSwitch());

    for (const auto &copy : {std::function<void()>([this] { panel->switchButton()->click(); }),
                             std::function<void()>([] { zmsg::post<ZMsg::CopyOutputToPreedit>(nullptr, false); })}) {
        copy();
        const QList<ZCMD::ZCommandPtr> queued = ZCMD::pendingCommands();
        ASSERT_EQ(queued.size(), 1);
        EXPECT_EQ(queued.first()->type(), CmdImpl::UserCommand::CopyOutputToPreedit::TypeId);
        ZCMD::pendingCommands().clear();
        drain();
    }
}

// 1284 outputs the pre-edit stage when the named program, or without a name any program, is in
// use; the output begins with 2107.
TEST_F(EchoPanel, OutputPreeditOnlyForAProgramInUse)
{
    ZProgramEchoWidget *view = panel->echoWidget();
    ASSERT_NE(view, nullptr);
    struct Counter : QObject
    {
        int count = 0;
        void customEvent(QEvent *event) override { count += int(event->type()) == 2107 ? 1 : 0; }
    } begun;
    ZMsgEngine::instance()->subscribe(&begun, 2107);
    zmsg::post<ZMsg::ShowProgramEcho>(nullptr, nullptr, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(begun.count, 0) << "no program in use";
    ZProgramItem program(ZSafeObjectRegistry::createGuid(), QStringLiteral("program"));
    zmsg::post<ZMsg::ShowProgramEcho>(nullptr, &program, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(begun.count, 1);
    zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
    ZMsgEngine::instance()->removeReceiver(&begun);
}

} // namespace feedstest

namespace feedstest {

// While no screen is laid out the panel shows words saying how to lay one out, in place of the
// black echo; a screen announced brings the echo back, its removal the words again.
TEST_F(EchoPanel, WithoutScreensTheEchoGivesWayToAHint)
{
    panel->resize(400, 300);
    panel->show();
    QLabel *hint = panel->noScreenHint();
    ASSERT_NE(hint, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(panel->echoWidget()->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("屏幕管理"))) << qPrintable(hint->text());

    ZMonitorItem *screen = addScreen(QStringLiteral("屏幕1"), 0, 0, 1920, 1080);
    zmsg::post<ZMsg::MonitorItemAdded>(nullptr, screen, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(panel->echoWidget()->isVisible());

    // The removal is announced while the screen is still listed
    zmsg::post<ZMsg::MonitorItemRemoving>(screen, screen, false);
    std::unique_ptr<ZMonitorItem> removed = std::move(container.screenItems.back());
    container.screenItems.pop_back();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(panel->echoWidget()->isVisible());
}

} // namespace feedstest
