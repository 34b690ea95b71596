#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "apps/launcher/playpagewidget.h"
#include "surfaces/audiopanels/zaudioplaywidget.h"
#include "surfaces/mainwindow/chrome/zcaptionwidget.h"
#include "kinds/items/arttext/cmdaddlottery.h"
#include "kinds/items/arttext/cmdlotterysetting.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zentrypoints.h"
#include "apps/launcher/zlauncherstartup.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include <QTemporaryDir>

#include "surfaces/mediapanels/zlotterycontrolwidget.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "model/media/zmediamanager.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "model/project/document/zprojectmanager.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramitem.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "surfaces/mediapanels/zpreplangroupwidget.h"
#include "surfaces/dialogs/panels/zprogfilequicksettingdlg.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "surfaces/views/zprogramechocontainer.h"
#include "surfaces/views/zprogramechowidget.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/mediapanels/zprogramlistwidget.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "model/show/zprogramlotteryitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/core/zshowengine.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zstageitem.h"
#include "base/core/zmsgengine.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "zvtestenv.h"
#include "zvdialoganswer.h"
#include "surfaces/timecode/ztimecodewidget.h"
#include "surfaces/dialogs/panels/zmakevideopage.h"
#include "surfaces/dialogs/settings/zproducevideodlg.h"
#include "surfaces/dialogs/settings/st_producevideostru.h"
#include "model/project/document/st_videorecordstru.h"
#include "base/core/zpointrect.h"
#include "model/project/document/zvideorecordmanager.h"
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include <QLabel>

namespace playpagetest {

class PlayPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("WindowLayout"), QString());
        // The window as the launcher's start-up makes it (stages first, containers after), without
        // its start-up step: each test shows the page it needs
        startup = std::make_unique<ZLauncherStartup>(ZLauncherStartup::linkedEntries());
        ASSERT_TRUE(startup->start(false));
        window = qobject_cast<ZorvaneWindow *>(startup->window());
        ASSERT_NE(window, nullptr);
        page = qobject_cast<PlayPageWidget *>(window->ui().playPage);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override { startup.reset(); }
    // Shows the window on its play page and waits until the free layout has its size.
    void showPlayPage(const QSize &size)
    {
        window->resize(size);
        window->show();
        window->showPage(ZorvaneWindow::PlayPage);
        ASSERT_TRUE(zvtest::waitUntil([this] { return page->isVisible() && page->freeLayout()->width() > 600; }, 10000));
    }
    // The page shown with a new blank project open.
    void openBlankProject()
    {
        showPlayPage(QSize(1600, 900));
        ASSERT_TRUE(projectFolder.isValid());
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(projectFolder.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    }
    static void closeProject()
    {
        ZProjectManager::instance()->closeWithoutAsking();
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    }
    // Builds the Window menu from the declared entries, as the title bar does.
    std::unique_ptr<ZDynamicMenu> windowMenu() { return std::unique_ptr<ZDynamicMenu>(ZMenuManager::instance()->createMenu(5)); }

    std::unique_ptr<ZLauncherStartup> startup;
    ZorvaneWindow *window = nullptr;
    PlayPageWidget *page = nullptr;
    QTemporaryDir projectFolder;
};

TEST_F(PlayPageTest, ThePlayPageHostsTheLibraryTheProgramAreaThePrePlansAndTheOutputInTheFreeLayout)
{
    ZFreeLayoutWidget *layout = page->freeLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(ZFreeLayoutWidget::instance(), layout);
    EXPECT_TRUE(layout->limitMouse());
    EXPECT_TRUE(layout->relativeRelayout());
    ASSERT_EQ(layout->items().size(), 11);
    EXPECT_EQ(layout->items().at(0)->title(), QStringLiteral("媒体库"));
    EXPECT_EQ(layout->items().at(1)->title(), QStringLiteral("画布"));
    EXPECT_EQ(layout->items().at(2)->title(), QStringLiteral("预案"));
    EXPECT_EQ(layout->items().at(3)->title(), QStringLiteral("输出"));
    EXPECT_EQ(layout->items().at(3)->content(), page->echoPanel());
    EXPECT_EQ(page->panelOf(517), layout->items().at(3));
    EXPECT_EQ(layout->items().at(4)->title(), QStringLiteral("抽奖"));
    EXPECT_EQ(layout->items().at(4)->content(), page->lotteryPanel());
    EXPECT_EQ(page->panelOf(518), layout->items().at(4));
    EXPECT_EQ(layout->items().at(5)->title(), QStringLiteral("属性"));
    EXPECT_EQ(layout->items().at(5)->content(), page->propertyPanel());
    EXPECT_EQ(page->panelOf(516), layout->items().at(5));
    EXPECT_FALSE(layout->items().at(5)->isVisible()) << "the Window menu brings the effects up";
    EXPECT_EQ(layout->items().at(6)->title(), QStringLiteral("节目库"));
    EXPECT_EQ(layout->items().at(6)->content(), page->programLibrary());
    EXPECT_EQ(page->panelOf(519), layout->items().at(6));
    EXPECT_FALSE(layout->items().at(6)->isVisible()) << "the Window menu brings the program libraries up";
    EXPECT_EQ(layout->items().at(7)->title(), QStringLiteral("合成"));
    EXPECT_EQ(layout->items().at(7)->content(), page->makeVideoPage());
    EXPECT_EQ(page->panelOf(525), layout->items().at(7));
    EXPECT_FALSE(layout->items().at(7)->isVisible()) << "the Window menu brings the recording panel up";
    EXPECT_EQ(layout->items().at(8)->title(), QStringLiteral("时间轴"));
    ASSERT_TRUE(page->timeLine());
    EXPECT_EQ(layout->items().at(8)->content(), page->timeLine());
    EXPECT_EQ(page->timeLine(), startup->timeLineWindow()) << "the start-up's time line, made before the stages";
    EXPECT_EQ(page->panelOf(520), layout->items().at(8));
    EXPECT_FALSE(layout->items().at(8)->isVisible()) << "the Window menu brings the time line up";
    // The background music: hidden at first, toggled by the Window menu's entry 524
    EXPECT_EQ(layout->items().at(9)->title(), QStringLiteral("音频列表"));
    EXPECT_NE(qobject_cast<ZAudioPlayWidget *>(layout->items().at(9)->content()), nullptr);
    EXPECT_EQ(page->panelOf(524), layout->items().at(9));
    EXPECT_FALSE(layout->items().at(9)->isVisible());
    EXPECT_TRUE(page->isWindowMenuItemVisible(524));
    EXPECT_TRUE(page->onWindowMenuItem(524));
    EXPECT_TRUE(page->isWindowMenuItemChecked(524));
    EXPECT_TRUE(page->onWindowMenuItem(524));
    EXPECT_FALSE(page->isWindowMenuItemChecked(524));
    // The time-code sequences: a panel of the page with its title and close button, hidden at
    // first, toggled by the Window menu's entry 523 and closed by its own close button
    ZFreeLayoutItem *timeCode = page->panelOf(523);
    ASSERT_NE(timeCode, nullptr);
    EXPECT_EQ(timeCode->title(), QStringLiteral("时间码"));
    EXPECT_EQ(timeCode->content(), page->timeCodePanel());
    EXPECT_NE(qobject_cast<ZTimecodeWidget *>(timeCode->content()), nullptr);
    EXPECT_EQ(timeCode->parentWidget(), layout);
    EXPECT_FALSE(timeCode->isVisible());
    EXPECT_TRUE(page->isWindowMenuItemVisible(523));
    EXPECT_FALSE(page->isWindowMenuItemChecked(523));
    EXPECT_TRUE(page->onWindowMenuItem(523));
    EXPECT_TRUE(page->isWindowMenuItemChecked(523));
    ASSERT_NE(timeCode->ui().close, nullptr);
    EXPECT_TRUE(timeCode->ui().close->isVisibleTo(timeCode));
    // The close button asks first; "确认" closes it
    QTimer answer;
    QString asked;
    QObject::connect(&answer, &QTimer::timeout, [&answer, &asked] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = modal ? qobject_cast<ZFrameDialog *>(modal) : nullptr;
        if (!box && modal)
            box = modal->findChild<ZFrameDialog *>();
        if (!box || !box->isVisible())
            return;
        answer.stop();
        for (QLabel *label : box->findChildren<QLabel *>())
            asked += label->text();
        box->button(ZFrameDialog::Ok)->click();
    });
    answer.start(5);
    timeCode->ui().close->click();
    EXPECT_TRUE(asked.contains(QStringLiteral("【时间码】"))) << asked.toStdString();
    EXPECT_FALSE(page->isWindowMenuItemChecked(523));
    EXPECT_NE(qobject_cast<ZMediaLibWidget *>(layout->items().at(0)->content()), nullptr);
    EXPECT_NE(qobject_cast<ZPrePlanGroupWidget *>(layout->items().at(2)->content()), nullptr);
    EXPECT_NE(qobject_cast<ZProgramEditWidget *>(layout->items().at(1)->content()), nullptr);
    EXPECT_EQ(page->programEditArea()->window(), window);

    showPlayPage(QSize(1280, 800));
    const int width = layout->width();
    const int height = layout->height();
    // The real-time placement: library at the left quarter, the area beside it
    EXPECT_EQ(page->panelOf(513)->geometry(), QRect(0, 0, int(width * 0.25 + 0.5), height));
    EXPECT_EQ(page->panelOf(515)->geometry().left(), int(width * 0.25 + 0.5));
    // The panels follow the window's size
    window->resize(1400, 900);
    ASSERT_TRUE(zvtest::waitUntil([&] { return layout->width() != width; }, 10000));
    const int newWidth = layout->width();
    EXPECT_EQ(page->panelOf(515)->geometry(), QRect(int(newWidth * 0.25 + 0.5), 0, int(newWidth * 0.5 + 0.5),
                                                    layout->height()));
    EXPECT_EQ(page->panelOf(514)->geometry().left(), int(newWidth * 0.75 + 0.5));
    // The output's echo sits over the pre-plans in the right column
    const QRect output = page->panelOf(517)->geometry();
    EXPECT_EQ(output.left(), int(newWidth * 0.75 + 0.5));
    EXPECT_EQ(output.top(), 0);
    EXPECT_EQ(page->panelOf(514)->geometry().top(), int(layout->height() * 0.4 + 0.5));
    // No screen is laid out yet: words saying how to lay one out stand in the echo's place
    EXPECT_TRUE(page->echoPanel()->noScreenHint()->isVisible());
    EXPECT_FALSE(page->echoPanel()->echoWidget()->isVisible());
    EXPECT_FALSE(page->panelOf(518)->isVisible()) << "the prize-draw controls wait for a draw";

    if (qEnvironmentVariableIsSet("ZV_SCREENSHOT")) {
        window->resize(1280, 800);
        QTimer::singleShot(300, [] {});
        zvtest::waitUntil([] { return false; }, 300);
        window->screen()->grabWindow(window->winId()).save(qEnvironmentVariable("ZV_SCREENSHOT"));
    }
}

TEST_F(PlayPageTest, TheWindowMenuShowsThePanelsAndEndsWithTheLayoutEntries)
{
    std::unique_ptr<ZDynamicMenu> menu = windowMenu();
    menu->refresh();
    ASSERT_TRUE(menu->item(513) && menu->item(514) && menu->item(515));
    EXPECT_TRUE(page->isWindowMenuItemChecked(513));
    EXPECT_TRUE(page->isWindowMenuItemChecked(514));
    const QList<QAction *> actions = menu->actions();
    ASSERT_GE(actions.size(), 4);
    EXPECT_TRUE(actions.at(actions.size() - 4)->isSeparator());
    EXPECT_EQ(actions.at(actions.size() - 3)->text(), QStringLiteral("保存布局"));
    EXPECT_EQ(actions.at(actions.size() - 2)->text(), QStringLiteral("恢复布局"));
    EXPECT_EQ(actions.at(actions.size() - 1)->text(), QStringLiteral("管理布局"));

    // A panel entry hides the panel, the next shows it again and makes it current
    ZFreeLayoutItem *canvas = page->panelOf(515);
    EXPECT_TRUE(page->onWindowMenuItem(515));
    EXPECT_FALSE(canvas->isVisible());
    EXPECT_FALSE(page->isWindowMenuItemChecked(515));
    EXPECT_TRUE(page->onWindowMenuItem(515));
    EXPECT_TRUE(canvas->isVisible());
    EXPECT_EQ(page->freeLayout()->currentItem(), canvas);
    EXPECT_TRUE(page->onWindowMenuItem(520));
    EXPECT_TRUE(page->panelOf(520)->isVisible());
    EXPECT_TRUE(page->isWindowMenuItemChecked(520));
    EXPECT_FALSE(page->onWindowMenuItem(599));
}

// The Window menu's checks follow what the operator sees: a panel closed by its × or covered by
// another is unchecked, its entry brings it to the front; panels in one place are reached by tabs.
TEST_F(PlayPageTest, TheWindowMenuChecksFollowWhatIsSeenAndPanelsInOnePlaceShowTabs)
{
    showPlayPage(QSize(1600, 900));
    ZFreeLayoutWidget *layout = page->freeLayout();
    ZFreeLayoutItem *canvas = page->panelOf(PlayPageWidget::CanvasPanel);
    ZFreeLayoutItem *timeLine = page->panelOf(PlayPageWidget::TimeLinePanel);
    ASSERT_TRUE(canvas && timeLine);

    // The time line lies over the canvas; a press on the canvas raises it over the time line
    if (!page->isWindowMenuItemChecked(PlayPageWidget::TimeLinePanel))
        EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::TimeLinePanel));
    EXPECT_TRUE(page->isWindowMenuItemChecked(PlayPageWidget::TimeLinePanel));
    QTest::mousePress(canvas->ui().header, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QTest::mouseRelease(canvas->ui().header, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    EXPECT_EQ(layout->currentItem(), canvas);
    EXPECT_TRUE(timeLine->isVisible());
    EXPECT_FALSE(page->isWindowMenuItemChecked(PlayPageWidget::TimeLinePanel));
    EXPECT_TRUE(page->isWindowMenuItemChecked(PlayPageWidget::CanvasPanel));
    // One click on the entry brings it back in front
    EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::TimeLinePanel));
    EXPECT_TRUE(page->isWindowMenuItemChecked(PlayPageWidget::TimeLinePanel));
    EXPECT_EQ(layout->currentItem(), timeLine);

    // Closed with its own ×: unchecked; the entry shows it checked again
    zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok);
    timeLine->ui().close->click();
    EXPECT_FALSE(timeLine->QWidget::isVisible());
    EXPECT_FALSE(page->isWindowMenuItemChecked(PlayPageWidget::TimeLinePanel));
    EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::TimeLinePanel));
    EXPECT_TRUE(timeLine->QWidget::isVisible());
    EXPECT_TRUE(page->isWindowMenuItemChecked(PlayPageWidget::TimeLinePanel));

    // The pre-plans, the program libraries and the background music share one place
    ZFreeLayoutItem *prePlans = page->panelOf(PlayPageWidget::PrePlanPanel);
    ZFreeLayoutItem *programs = page->panelOf(PlayPageWidget::ProgramLibraryPanel);
    ZFreeLayoutItem *audio = page->panelOf(PlayPageWidget::AudioPanel);
    ASSERT_TRUE(prePlans && programs && audio);
    EXPECT_TRUE(prePlans->ui().tabs->isHidden());
    EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::ProgramLibraryPanel));
    EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::AudioPanel));
    ASSERT_EQ(prePlans->geometry(), audio->geometry());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !audio->ui().tabs->isHidden(); }, 5000));
    EXPECT_TRUE(audio->ui().label->isHidden());
    EXPECT_TRUE(page->isWindowMenuItemChecked(PlayPageWidget::AudioPanel));
    EXPECT_FALSE(page->isWindowMenuItemChecked(PlayPageWidget::PrePlanPanel));
    EXPECT_FALSE(page->isWindowMenuItemChecked(PlayPageWidget::ProgramLibraryPanel));

    QTabBar *tabs = audio->ui().tabs;
    const QStringList titles{prePlans->title(), programs->title(), audio->title()};
    ASSERT_EQ(tabs->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(tabs->tabText(i), titles.at(i));
    EXPECT_EQ(tabs->currentIndex(), 2);

    // Each tab of the front panel brings its panel to the front, whose tabs lead on
    const QList<ZFreeLayoutItem *> group{prePlans, programs, audio};
    ZFreeLayoutItem *front = audio;
    for (int target : {0, 1, 2, 0}) {
        QTabBar *bar = front->ui().tabs;
        ASSERT_FALSE(bar->isHidden());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(target).center());
        front = group.at(target);
        EXPECT_EQ(layout->currentItem(), front);
        EXPECT_TRUE(layout->isInSight(front));
        EXPECT_EQ(front->ui().tabs->currentIndex(), target);
        for (ZFreeLayoutItem *other : group) {
            if (other != front)
                EXPECT_FALSE(layout->isInSight(other)) << other->title().toStdString();
        }
    }

    // Hiding the front one leaves the others' tabs without it
    EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::PrePlanPanel));
    EXPECT_FALSE(page->isWindowMenuItemChecked(PlayPageWidget::PrePlanPanel));
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->ui().tabs->count() == 2; }, 5000));
    EXPECT_EQ(audio->ui().tabs->tabText(0), programs->title());
    EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::AudioPanel));
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->ui().tabs->isHidden(); }, 5000));
    EXPECT_FALSE(programs->ui().label->isHidden());
    EXPECT_TRUE(page->isWindowMenuItemChecked(PlayPageWidget::ProgramLibraryPanel));
    // The default placement again
    EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::ProgramLibraryPanel));
    EXPECT_TRUE(page->onWindowMenuItem(PlayPageWidget::PrePlanPanel));
    EXPECT_TRUE(page->isWindowMenuItemChecked(PlayPageWidget::PrePlanPanel));
}

TEST_F(PlayPageTest, TheOutputEntryShowsAndHidesTheEchoOfTheRealStage)
{
    showPlayPage(QSize(1280, 800));
    std::unique_ptr<ZDynamicMenu> menu = windowMenu();
    menu->refresh();
    ASSERT_NE(menu->item(517), nullptr);
    EXPECT_TRUE(page->isWindowMenuItemVisible(517));
    EXPECT_TRUE(page->isWindowMenuItemChecked(517));

    // A screen laid out: the echo takes the place of the no-screen words
    st_MonitorInfoStru info;
    info.name = QStringLiteral("屏幕1");
    info.width = 1920;
    info.height = 1080;
    ZMonitorItem *screen = ZMonitorManager::instance()->addScreen(info);
    ASSERT_NE(screen, nullptr);
    zmsg::post<ZMsg::MonitorItemAdded>(nullptr, screen, false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->echoPanel()->echoWidget()->isVisible(); }, 5000));
    EXPECT_FALSE(page->echoPanel()->noScreenHint()->isVisible());

    // The echo follows the real stage, made before the window
    ZProgramEchoWidget *echo = page->echoPanel()->echoWidget();
    ZStageItem *stage = StageManagerGetter()->findStage(ZStageIds::OutputStage);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(echo->stage(), stage);
    ASSERT_NE(echo->echoWindow(), nullptr);
    EXPECT_TRUE(echo->echoWindow()->isVisible());

    // Hiding the panel hides the echo window with it; showing it brings both back
    ZFreeLayoutItem *output = page->panelOf(517);
    EXPECT_TRUE(page->onWindowMenuItem(517));
    EXPECT_FALSE(output->isVisible());
    EXPECT_FALSE(page->isWindowMenuItemChecked(517));
    EXPECT_FALSE(echo->isVisible());
    EXPECT_FALSE(echo->echoWindow()->isVisible());
    EXPECT_TRUE(page->onWindowMenuItem(517));
    EXPECT_TRUE(output->isVisible());
    EXPECT_TRUE(echo->isVisible());
    EXPECT_TRUE(echo->echoWindow()->isVisible());
    EXPECT_EQ(page->freeLayout()->currentItem(), output);
    ZMonitorManager::instance()->removeScreen(screen);
}

TEST_F(PlayPageTest, ASavedLayoutComesBackThroughTheSettingAndTheNextStart)
{
    showPlayPage(QSize(1200, 800));
    ZFreeLayoutWidget *layout = page->freeLayout();
    ZFreeLayoutItem *library = page->panelOf(513);
    library->setRegion(QRect(0, 0, 500, 400), 0);
    const QRectF placed = library->relativeGeomerty();
    layout->updateLayout(QStringLiteral("stage"), QByteArray());
    QCoreApplication::processEvents();
    const QString stored = ZConfiger::instance()->getConfigString(QStringLiteral("WindowLayout"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("Lumen:1.8:")));
    layout->useDefaultLayout();
    EXPECT_NE(library->relativeGeomerty(), placed);
    // The mode switch to real time with "ChangeLayout" applies the real-time defaults; the name restores
    layout->useLayout(QStringLiteral("stage"));
    EXPECT_EQ(library->relativeGeomerty(), placed);
    // A new play page starts from the stored string
    PlayPageWidget second;
    EXPECT_EQ(second.freeLayout()->layoutNames(), QStringList{QStringLiteral("stage")});
    EXPECT_EQ(second.panelOf(513)->relativeGeomerty(), placed);
}

TEST_F(PlayPageTest, ANewProjectFillsTheLibraryAndThePrePlanPanels)
{
    QTemporaryDir folder;
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *library = media->topGroup(ZMediaManager::MediaGroupType);
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(zvtest::waitUntil([&] { return page->mediaLibrary()->getTabContainer(library) != nullptr; }, 10000));
    EXPECT_EQ(page->mediaLibrary()->getTabContainer(media->topGroup(ZMediaManager::PrePlanGroupType)), nullptr);
    ZMediaGroup *preplans = media->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(preplans, nullptr);
    EXPECT_TRUE(zvtest::waitUntil([&] { return page->prePlanPanel()->listWidget()->count() == preplans->childCount(); },
                                  10000));
    EXPECT_GE(preplans->childCount(), 2);
    EXPECT_NE(page->prePlanPanel()->getMediaLibWidget()->getTabContainer(preplans->childGroupAt(1)), nullptr);
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
}

// The Window menu's "节目库" brings up the program libraries of the open project, a page for each
TEST_F(PlayPageTest, TheProgramLibraryEntryShowsTheProgramLibrariesOfTheProject)
{
    ASSERT_NO_FATAL_FAILURE(openBlankProject());
    std::unique_ptr<ZDynamicMenu> menu = windowMenu();
    menu->refresh();
    ASSERT_NE(menu->item(519), nullptr);
    EXPECT_EQ(menu->item(519)->action->text(), QStringLiteral("节目库"));
    ZFreeLayoutItem *panel = page->panelOf(519);
    ASSERT_NE(panel, nullptr);
    if (panel->isVisible())
        menu->item(519)->action->trigger();
    EXPECT_FALSE(page->isWindowMenuItemChecked(519));
    // A program library of the project, made as the library's commands make groups
    ZMediaGroup *programs = ZPanelCommands::addGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("节目库"), 256,
                                                     QString(), -1, true, true);
    ASSERT_NE(programs, nullptr);
    menu->item(519)->action->trigger();
    EXPECT_TRUE(zvtest::waitUntil([&] { return panel->isVisible(); }, 5000));
    EXPECT_TRUE(page->isWindowMenuItemChecked(519));
    EXPECT_TRUE(page->programLibrary()->isVisible());
    // One page for each program library of the project
    int libraries = 0;
    for (ZMediaGroup *group : ZMediaManager::instance()->topGroups())
        libraries += (group->groupType() == 256 || group->groupType() == 4) ? 1 : 0;
    EXPECT_GE(libraries, 1);
    EXPECT_TRUE(zvtest::waitUntil([&] { return page->programLibrary()->findChildren<ZContainerListViewWidget *>().size() == libraries; }, 5000));
    EXPECT_TRUE(page->onWindowMenuItem(519));
    EXPECT_FALSE(panel->isVisible());
    closeProject();
}

// The library's mode buttons and the pre-plan panel's list button switch their pages to the list
// view and back, with real clicks
TEST_F(PlayPageTest, TheModeButtonsShowTheListViewsOfTheLibraryAndThePrePlans)
{
    ASSERT_NO_FATAL_FAILURE(openBlankProject());
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *library = media->topGroup(ZMediaManager::MediaGroupType);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page->mediaLibrary()->getTabContainer(library) != nullptr; }, 10000));
    auto shownList = [](QWidget *panel) {
        for (ZMediaListContainer *list : panel->findChildren<ZMediaListContainer *>()) {
            if (list->isVisible())
                return true;
        }
        return false;
    };
    auto button = [](QWidget *panel, const char *name) {
        auto *found = panel->findChild<QAbstractButton *>(QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    };
    ZMediaLibWidget *lib = page->mediaLibrary();
    ASSERT_NE(button(lib, "btnListMode"), nullptr) << "the mode buttons are shown";
    EXPECT_FALSE(shownList(lib));
    QTest::mouseClick(button(lib, "btnListMode"), Qt::LeftButton);
    EXPECT_TRUE(zvtest::waitUntil([&] { return shownList(lib); }, 5000));
    QTest::mouseClick(button(lib, "btnThumbMode"), Qt::LeftButton);
    EXPECT_TRUE(zvtest::waitUntil([&] { return !shownList(lib); }, 5000));

    ZMediaLibWidget *preplans = page->prePlanPanel()->getMediaLibWidget();
    ASSERT_TRUE(zvtest::waitUntil([&] { return button(preplans, "btnList") != nullptr; }, 5000));
    EXPECT_FALSE(shownList(preplans));
    QTest::mouseClick(button(preplans, "btnList"), Qt::LeftButton);
    EXPECT_TRUE(zvtest::waitUntil([&] { return shownList(preplans); }, 5000));
    // The pre-plans' list is the pre-plan list: its key and call columns
    for (ZMediaListContainer *list : preplans->findChildren<ZMediaListContainer *>()) {
        if (list->isVisible())
            EXPECT_EQ(list->treeWidgetType(), 2);
    }
    QTest::mouseClick(button(preplans, "btnThumb"), Qt::LeftButton);
    EXPECT_TRUE(zvtest::waitUntil([&] { return !shownList(preplans); }, 5000));
    closeProject();
}

TEST_F(PlayPageTest, TheDrawEntryShowsThePrizeDrawControlsAndF7RunsTheDrawOfTheSelectedItem)
{
    QTemporaryDir folder;
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("draw.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    showPlayPage(QSize(1280, 800));
    ASSERT_NE(ZShowEngine::player(), nullptr);

    // A draw of the library with two awards and three persons, on a program item with its engine object
    ZMediaGroup *library = ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType);
    ASSERT_NE(library, nullptr);
    const QVariant made = ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::Media::AddLottery(ZSafeObjectRegistry::createGuid(), library)));
    auto *draw = dynamic_cast<ZLotteryMediaItem *>(made.value<QObject *>());
    ASSERT_NE(draw, nullptr);
    LotteryData data;
    data.name = QStringLiteral("年会");
    data.personFolder = folder.path();
    data.setPersonFiles({"甲.png", "乙.png", "丙.png"});
    data.awards = {LotteryAward{QStringLiteral("一等奖"), 1, 0}, LotteryAward{QStringLiteral("二等奖"), 2, 0}};
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::LotterySetting(draw, data)));
    auto program = std::make_unique<ZProgramLotteryItem>(ZSafeObjectRegistry::createGuid(), draw);
    program->createCore(draw, program->previewMode());
    ASSERT_TRUE(draw->hasCore());

    // Selecting the item brings the hidden panel up as the current one
    ZFreeLayoutItem *panel = page->panelOf(518);
    ZLotteryControlWidget *controls = page->lotteryPanel();
    ASSERT_FALSE(panel->isVisible());
    EXPECT_FALSE(page->isWindowMenuItemChecked(518));
    zmsg::post<ZMsg::EditFileSelected>(nullptr, static_cast<ZProgramFileItemBase *>(program.get()), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(controls->lotteryItem(), draw);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(page->freeLayout()->currentItem(), panel);

    // The Window menu's entry hides it and shows it again
    std::unique_ptr<ZDynamicMenu> menu = windowMenu();
    menu->refresh();
    ASSERT_NE(menu->item(518), nullptr);
    EXPECT_TRUE(page->isWindowMenuItemVisible(518));
    EXPECT_TRUE(page->isWindowMenuItemChecked(518));
    EXPECT_TRUE(page->onWindowMenuItem(518));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(page->isWindowMenuItemChecked(518));
    EXPECT_TRUE(page->onWindowMenuItem(518));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(controls->isVisible());
    EXPECT_EQ(page->freeLayout()->currentItem(), panel);

    // F7 starts and stops the draw, and the panel's pick button follows
    auto *pick = controls->findChild<ZUILIB::ZToolButton *>(QStringLiteral("pick"));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->text(), QStringLiteral("抽奖(F7)"));
    ZShortCutManager::instance()->activate(QStringLiteral("F7"));
    EXPECT_NE(draw->drawState(), 0);
    EXPECT_TRUE(zvtest::waitUntil([&] { return pick->text() == QStringLiteral("停止(F7)"); }, 10000));
    // Stopped while rolling: it slows down and rests on a winner
    ZShortCutManager::instance()->activate(QStringLiteral("F7"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return draw->drawState() == 0; }, 10000));
    EXPECT_TRUE(zvtest::waitUntil([&] { return pick->text() == QStringLiteral("抽奖(F7)"); }, 10000));

    zmsg::post<ZMsg::EditFileSelected>(nullptr, static_cast<ZProgramFileItemBase *>(nullptr), false);
    program.reset();
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
}

// ffprobe's "key=value" lines for the first video stream and the container's duration
QString probeRecording(const QString &file)
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                 QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,width,height:format=duration"),
                 QStringLiteral("-of"), QStringLiteral("default=nw=1"), file});
    if (!probe.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(probe.readAllStandardOutput());
}

QString probeValue(const QString &lines, const QString &key)
{
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1).trimmed();
    }
    return QString();
}

class MakeVideoTest : public PlayPageTest
{
protected:
    // The "合成" panel with a new blank project open and the form filled for the given file.
    void openPanel(const QString &name, const QString &size, int seconds, bool picture)
    {
        ASSERT_NO_FATAL_FAILURE(openBlankProject());
        ASSERT_NE(ZShowEngine::player(), nullptr);
        makeVideo = page->makeVideoPage();
        ASSERT_NE(makeVideo, nullptr);
        ASSERT_TRUE(output.isValid());
        makeVideo->findChild<QLineEdit *>(QStringLiteral("editName"))->setText(name);
        makeVideo->findChild<QLineEdit *>(QStringLiteral("editPath"))->setText(output.path());
        makeVideo->findChild<QLineEdit *>(QStringLiteral("editSize"))->setText(size);
        makeVideo->findChild<QSpinBox *>(QStringLiteral("spinDuration"))->setValue(seconds);
        makeVideo->findChild<QCheckBox *>(QStringLiteral("checkPicture"))->setChecked(picture);
        ASSERT_TRUE(makeVideo->fillRecord());
    }
    bool recording() { return ZConfiger::instance()->getConfigBool(QStringLiteral("RT_VideoRecording")); }

    ZMakeVideoPage *makeVideo = nullptr;
    QTemporaryDir output;
};

TEST_F(MakeVideoTest, TheWindowEntryShowsTheHiddenPanelAndHidesItAgain)
{
    ASSERT_NO_FATAL_FAILURE(openBlankProject());
    std::unique_ptr<ZDynamicMenu> menu = windowMenu();
    menu->refresh();
    ASSERT_NE(menu->item(525), nullptr);
    ZFreeLayoutItem *panel = page->panelOf(PlayPageWidget::MakeVideoPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(page->isWindowMenuItemChecked(525));
    EXPECT_TRUE(page->onWindowMenuItem(525));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(page->makeVideoPage()->isVisible());
    EXPECT_EQ(page->freeLayout()->currentItem(), panel);
    EXPECT_TRUE(page->onWindowMenuItem(525));
    EXPECT_FALSE(panel->isVisible());
    closeProject();
}

// Two projects saved with their own recording settings: the form shows the loaded project's, and
// a run writes the form back without bringing the earlier project's values in
TEST_F(MakeVideoTest, TheFormShowsTheLoadedProjectsSettingsAndARunKeepsThem)
{
    struct Settings
    {
        const char *file;
        const char *name;
        const char *size;
        int region;
        const char *position;
    } const projectsMade[] = {{"first.Vox", "甲", "1280*720", 1, "10,20,640,360"},
                              {"second.Vox", "乙", "640*360", 0, "0,0,1920,1080"}};
    ASSERT_NO_FATAL_FAILURE(showPlayPage(QSize(1600, 900)));
    ASSERT_TRUE(projectFolder.isValid());
    ASSERT_TRUE(output.isValid());
    ZProjectManager *projects = ZProjectManager::instance();
    QStringList folders;
    for (const Settings &made : projectsMade) {
        const QString folder = QDir(output.path()).filePath(QString::fromLatin1(made.file).section('.', 0, 0));
        ASSERT_TRUE(QDir().mkpath(folder));
        folders << folder;
        projects->newProject(projectFolder.filePath(QString::fromLatin1(made.file)), QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
        st_VideoRecordStru &record = *ZVideoRecordManager::instance()->settings();
        record.name = QString::fromUtf8(made.name);
        record.path = folder;
        record.size = QString::fromLatin1(made.size);
        record.recordRegion = made.region;
        record.position = QString::fromLatin1(made.position);
        ASSERT_TRUE(projects->saveProject());
        closeProject();
    }
    makeVideo = page->makeVideoPage();
    ASSERT_NE(makeVideo, nullptr);
    const auto field = [this](const char *name) { return makeVideo->findChild<QLineEdit *>(QLatin1String(name))->text(); };
    const auto region = [this] { return makeVideo->findChild<QComboBox *>(QStringLiteral("comboRegion"))->currentIndex(); };
    for (int i : {0, 1}) {
        const Settings &made = projectsMade[i];
        SCOPED_TRACE(made.file);
        ASSERT_TRUE(projects->openProject(projectFolder.filePath(QString::fromLatin1(made.file))));
        ASSERT_TRUE(zvtest::waitUntil([&] { return field("editName") == QString::fromUtf8(made.name); }, 10000));
        EXPECT_EQ(field("editPath"), folders.at(i));
        EXPECT_EQ(field("editSize"), QString::fromLatin1(made.size));
        EXPECT_EQ(field("editPosition"), QString::fromLatin1(made.position));
        EXPECT_EQ(region(), made.region);
    }
    // The run on the second project keeps its values
    ASSERT_TRUE(makeVideo->fillRecord());
    const st_VideoRecordStru &stored = *ZVideoRecordManager::instance()->settings();
    EXPECT_EQ(stored.name, QStringLiteral("乙"));
    EXPECT_EQ(stored.path, folders.at(1));
    EXPECT_EQ(stored.size, QStringLiteral("640*360"));
    EXPECT_EQ(stored.recordRegion, 0);
    EXPECT_EQ(stored.position, QStringLiteral("0,0,1920,1080"));
    EXPECT_EQ(makeVideo->record()->path, QDir(folders.at(1)).filePath(QStringLiteral("乙.mp4")));
    // Typed but not run, then closed: the form goes back to what the record holds
    makeVideo->findChild<QLineEdit *>(QStringLiteral("editName"))->setText(QStringLiteral("草稿"));
    closeProject();
    EXPECT_TRUE(zvtest::waitUntil([&] { return field("editName") == QStringLiteral("乙"); }, 10000));
}

TEST_F(MakeVideoTest, ARunRecordsTheOutputStageIntoAnMp4OfTheLengthAndSize)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("成片"), QStringLiteral("320*180"), 1, false));
    const QString path = makeVideo->record()->path;
    EXPECT_EQ(path, output.filePath(QStringLiteral("成片.mp4")));
    ZProduceVideoDlg dialog(makeVideo->record());
    dialog.setParam(nullptr);
    ASSERT_TRUE(dialog.isRecording()) << dialog.lastTip().toStdString();
    EXPECT_TRUE(recording());
    ASSERT_TRUE(zvtest::waitUntil([&] { return dialog.isFinished(); }, 60000));
    // Remote control is back once the file is complete
    EXPECT_FALSE(recording());
    EXPECT_TRUE(dialog.findChild<QWidget *>(QStringLiteral("frame_finsh"))->isVisibleTo(&dialog));
    dialog.onCancel();
    EXPECT_FALSE(dialog.isRecording());
    // Cancelled after the end: the file stays
    ASSERT_TRUE(QFileInfo::exists(path));
    const QString probe = probeRecording(path);
    EXPECT_EQ(probeValue(probe, QStringLiteral("width")), QStringLiteral("320")) << probe.toStdString();
    EXPECT_EQ(probeValue(probe, QStringLiteral("height")), QStringLiteral("180"));
    const double seconds = probeValue(probe, QStringLiteral("duration")).toDouble();
    EXPECT_GT(seconds, 0.5) << probe.toStdString();
    EXPECT_LT(seconds, 2.0) << probe.toStdString();
    closeProject();
}

TEST_F(MakeVideoTest, CancelBeforeTheEndStopsTheEncoderAndRemovesOnlyAFileThisRunMade)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("partial"), QStringLiteral("320*180"), 600, false));
    const QString path = makeVideo->record()->path;
    {
        ZProduceVideoDlg dialog(makeVideo->record());
        dialog.setParam(nullptr);
        ASSERT_TRUE(dialog.isRecording());
        // The container is open (its file made beside the name) once encoding runs
        ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo::exists(path + QStringLiteral(".part")); }, 30000));
        EXPECT_FALSE(QFileInfo::exists(path)) << "written under the name before it is whole";
        dialog.onCancel();
        EXPECT_FALSE(dialog.isRecording());
        EXPECT_FALSE(recording());
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".part")));
    }
    // A file that was there before the run is the operator's: a cancelled run leaves it
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
        earlier.close();
        auto dialog = std::make_unique<ZProduceVideoDlg>(makeVideo->record());
        dialog->setParam(nullptr);
        ASSERT_TRUE(dialog->isRecording());
        ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo::exists(path + QStringLiteral(".part")); }, 30000));
        // Destroyed while recording: it runs the cancel steps itself
        dialog.reset();
        EXPECT_FALSE(recording());
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("kept")) << "the earlier file is the operator's";
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".part")));
    }
    closeProject();
}

TEST_F(MakeVideoTest, APictureRunCapturesTheRegionAtTheGivenSize)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("still"), QStringLiteral("640*360"), 1, true));
    const QString path = makeVideo->record()->path;
    EXPECT_TRUE(path.endsWith(QStringLiteral("still.jpg")));
    ZProduceVideoDlg dialog(makeVideo->record());
    dialog.setParam(nullptr);
    EXPECT_FALSE(dialog.isRecording());
    ASSERT_TRUE(zvtest::waitUntil([&] { return dialog.isFinished(); }, 30000));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(640, 360));
    closeProject();
}

TEST_F(MakeVideoTest, ProgressAfterTheEndMakesTheResultUnfinishedAgainAndCancelThenRemovesIt)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("again"), QStringLiteral("320*180"), 1, true));
    const QString path = makeVideo->record()->path;
    ZProduceVideoDlg dialog(makeVideo->record());
    dialog.setParam(nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return dialog.isFinished(); }, 30000));
    EXPECT_FALSE(recording()) << "a picture never counts as a recording";
    ASSERT_TRUE(QFileInfo::exists(path));
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 100);
    // An engine's progress after the end: running again at its percentage, not finished
    zmsg::post<ZMsg::EncodeProgress>(nullptr, 42.7f, false);
    EXPECT_FALSE(dialog.isFinished());
    EXPECT_EQ(bar->value(), 42);
    EXPECT_TRUE(dialog.findChild<QWidget *>(QStringLiteral("frame_running"))->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.findChild<QWidget *>(QStringLiteral("frame_finsh"))->isVisibleTo(&dialog));
    dialog.onCancel();
    EXPECT_FALSE(QFileInfo::exists(path)) << "an unfinished result made by this run goes";
    // Ok with no result tells so and keeps the dialog
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    EXPECT_FALSE(dialog.onOk());
    EXPECT_EQ(dialog.lastTip(), QStringLiteral("生成的影片文件不存在!"));
    closeProject();
}

// A picture that cannot be made: the operator is told, the earlier file of that name and the
// playing program stay
TEST_F(MakeVideoTest, AFailedPictureSaysSoKeepsTheEarlierFileAndTheProgramPlaying)
{
    const struct
    {
        const char *why;
        const char *size;
        bool blockWriter;
    } cases[] = {{"a size of 0", "0*0", false}, {"the picture cannot be written", "640*360", true}};
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("still"), QStringLiteral("640*360"), 1, true));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        makeVideo->record()->size = QString::fromLatin1(c.size);
        const QString path = makeVideo->record()->path;
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the operator's picture");
        earlier.close();
        // The engine writes beside the file first: a folder in that place makes the write fail
        QDir blocker(path + QStringLiteral(".part"));
        if (c.blockWriter) {
            ASSERT_TRUE(QDir().mkpath(blocker.path()));
        }
        ZProgramItem *current = ZProgramManager::instance()->currentProgram();
        ASSERT_NE(current, nullptr);
        ASSERT_GE(current->play(0), 0);
        ASSERT_TRUE(current->isProgramPlaying());
        // Outlives the test: the answering timer may still run when a check above it failed
        static QStringList seen;
        seen.clear();
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        {
            ZProduceVideoDlg dialog(makeVideo->record());
            dialog.setParam(nullptr);
            ASSERT_TRUE(zvtest::waitUntil([&] { return !seen.isEmpty() || dialog.isFinished(); }, 30000));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog.lastTip(), QStringLiteral("截图失败，无法生成图片!"));
            EXPECT_TRUE(seen.contains(QStringLiteral("截图失败，无法生成图片!"))) << seen.join('|').toStdString();
            EXPECT_FALSE(dialog.isFinished());
            EXPECT_FALSE(dialog.findChild<QWidget *>(QStringLiteral("frame_finsh"))->isVisibleTo(&dialog));
            EXPECT_TRUE(current->isProgramPlaying()) << "a failed picture stopped the show";
            dialog.onCancel();
        }
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly)) << "the earlier picture is gone";
        EXPECT_EQ(earlier.readAll(), QByteArray("the operator's picture"));
        earlier.close();
        if (c.blockWriter)
            blocker.removeRecursively();
        current->stop(0);
    }
    closeProject();
}

// A video whose file cannot be written (a full disk) ends with the set length: it is not called
// a success, and the earlier file of the name stays. Written, it replaces that file whole
TEST_F(MakeVideoTest, AVideoThatCannotBeWrittenSaysSoAndAWrittenOneReplacesTheEarlierFile)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("again"), QStringLiteral("320*180"), 1, false));
    const QString path = makeVideo->record()->path;
    const QString part = path + QStringLiteral(".part");
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the operator's video");
    earlier.close();
    // Every write beside the file fails as on a full disk
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), part));
    static QStringList seen;
    seen.clear();
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    {
        ZProduceVideoDlg dialog(makeVideo->record());
        dialog.setParam(nullptr);
        ASSERT_TRUE(dialog.isRecording()) << dialog.lastTip().toStdString();
        ASSERT_TRUE(zvtest::waitUntil([&] { return !seen.isEmpty() || dialog.isFinished(); }, 60000));
        EXPECT_FALSE(dialog.isFinished()) << "a file not written was called a success";
        EXPECT_EQ(dialog.lastTip(), QStringLiteral("影片写入失败，无法生成影片!"));
        EXPECT_FALSE(dialog.findChild<QWidget *>(QStringLiteral("frame_finsh"))->isVisibleTo(&dialog));
        dialog.onCancel();
    }
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly)) << "the earlier video is gone";
    EXPECT_EQ(earlier.readAll(), QByteArray("the operator's video"));
    earlier.close();
    EXPECT_FALSE(QFileInfo(part).isSymLink() || QFileInfo::exists(part));

    ZProduceVideoDlg dialog(makeVideo->record());
    dialog.setParam(nullptr);
    ASSERT_TRUE(dialog.isRecording()) << dialog.lastTip().toStdString();
    ASSERT_TRUE(zvtest::waitUntil([&] { return dialog.isFinished(); }, 60000)) << dialog.lastTip().toStdString();
    dialog.onCancel();
    EXPECT_EQ(probeValue(probeRecording(path), QStringLiteral("width")), QStringLiteral("320"));
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("again.mp4")});
    closeProject();
}

// A picture over an earlier file replaces it whole
TEST_F(MakeVideoTest, APictureReplacesAnEarlierFileOfTheName)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("still"), QStringLiteral("320*180"), 1, true));
    const QString path = makeVideo->record()->path;
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("old");
    earlier.close();
    ZProduceVideoDlg dialog(makeVideo->record());
    dialog.setParam(nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return dialog.isFinished(); }, 30000)) << dialog.lastTip().toStdString();
    EXPECT_EQ(QImage(path).size(), QSize(320, 180));
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files), QStringList{QStringLiteral("still.jpg")});
    closeProject();
}

// With no current program nothing can be recorded: refused at once, with a message
TEST_F(MakeVideoTest, AVideoRunWithoutACurrentProgramRefusesAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("empty"), QStringLiteral("320*180"), 1, false));
    ZProgramManager *programs = ZProgramManager::instance();
    for (ZProgramItem *program : programs->realStagePrograms())
        programs->removeProgram(program);
    ASSERT_EQ(programs->currentProgram(), nullptr);
    static QStringList seen;
    seen.clear();
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    ZProduceVideoDlg dialog(makeVideo->record());
    dialog.setParam(nullptr);
    EXPECT_FALSE(dialog.isRecording()) << "an engine output was left set up";
    EXPECT_FALSE(recording());
    EXPECT_EQ(dialog.lastTip(), QStringLiteral("没有当前节目，无法生成影片!"));
    EXPECT_TRUE(seen.contains(QStringLiteral("没有当前节目，无法生成影片!"))) << seen.join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(makeVideo->record()->path));
    closeProject();
}

TEST_F(MakeVideoTest, TheTypedRegionIsThePartOfTheCanvasRecordedAndStaysWithTheProject)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(QStringLiteral("part"), QStringLiteral("320*180"), 1, false));
    // At first the whole output stage
    ZStageItem *stage = StageManagerGetter()->findStage(ZStageIds::OutputStage);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(pointRectToRectF(makeVideo->record()->region), QRectF(QPointF(0, 0), QSizeF(stage->canvasSize())));
    auto *choice = makeVideo->findChild<QComboBox *>(QStringLiteral("comboRegion"));
    auto *position = makeVideo->findChild<QLineEdit *>(QStringLiteral("editPosition"));
    ASSERT_TRUE(choice && position);
    EXPECT_FALSE(position->isEnabled());
    choice->setCurrentIndex(ZMakeVideoPage::TypedRegion);
    EXPECT_TRUE(position->isEnabled());
    position->setText(QStringLiteral(" 100, 50,640 ,360"));
    ASSERT_TRUE(makeVideo->fillRecord());
    EXPECT_EQ(pointRectToRectF(makeVideo->record()->region), QRectF(100, 50, 640, 360));
    EXPECT_TRUE(makeVideo->record()->hasRegion);
    // The choice is the project's: a new page shows it again
    const st_VideoRecordStru &stored = *ZVideoRecordManager::instance()->settings();
    EXPECT_EQ(stored.recordRegion, int(ZMakeVideoPage::TypedRegion));
    EXPECT_EQ(stored.position, QStringLiteral("100, 50,640 ,360"));
    // The selected item's region with nothing selected: refused, the typed region stays
    choice->setCurrentIndex(ZMakeVideoPage::SelectedItem);
    EXPECT_FALSE(position->isEnabled());
    ASSERT_EQ(ZProgramManager::instance()->curSelectFile(), nullptr);
    EXPECT_TRUE(ZMakeVideoPage::selectedItemRegion().isNull());
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    EXPECT_FALSE(makeVideo->fillRecord());
    EXPECT_EQ(pointRectToRectF(makeVideo->record()->region), QRectF(100, 50, 640, 360));
    choice->setCurrentIndex(ZMakeVideoPage::TypedRegion);
    ASSERT_TRUE(makeVideo->fillRecord());
    ZMakeVideoPage again;
    EXPECT_EQ(again.findChild<QComboBox *>(QStringLiteral("comboRegion"))->currentIndex(), int(ZMakeVideoPage::TypedRegion));
    EXPECT_EQ(again.findChild<QLineEdit *>(QStringLiteral("editPosition"))->text(), stored.position);
    closeProject();
}

TEST(MakeVideoRegion, OnlyFourWholeNumbersWithAPositiveSizeAreARegion)
{
    const struct
    {
        const char *text;
        bool ok;
        QRect rect;
    } cases[] = {{"0,0,1920,1080", true, QRect(0, 0, 1920, 1080)},
                 {"-20, 10, 300, 200", true, QRect(-20, 10, 300, 200)},
                 {"0,0,0,100", false, {}},
                 {"0,0,100", false, {}},
                 {"0,0,100,50,7", false, {}},
                 {"a,0,100,50", false, {}},
                 {"0,0,-100,50", false, {}},
                 {"0,0,123456,50", false, {}},
                 {"", false, {}}};
    for (const auto &c : cases) {
        QRect rect(1, 2, 3, 4);
        EXPECT_EQ(ZMakeVideoPage::parseRegion(QString::fromLatin1(c.text), &rect), c.ok) << c.text;
        EXPECT_EQ(rect, c.ok ? c.rect : QRect(1, 2, 3, 4)) << c.text;
    }
}

TEST_F(MakeVideoTest, TheFormRefusesAMissingFolderOrAnUnreadableSize)
{
    ASSERT_NO_FATAL_FAILURE(openBlankProject());
    ZMakeVideoPage *form = page->makeVideoPage();
    struct Case
    {
        const char *name;
        QString folder;
        const char *size;
    };
    const QTemporaryDir folder;
    const Case cases[] = {{"a/b", folder.path(), "320*180"},
                          {"ok", folder.filePath(QStringLiteral("missing")), "320*180"},
                          {"ok", folder.path(), "320x180"},
                          {"ok", folder.path(), "0*180"}};
    for (const Case &c : cases) {
        form->findChild<QLineEdit *>(QStringLiteral("editName"))->setText(QString::fromUtf8(c.name));
        form->findChild<QLineEdit *>(QStringLiteral("editPath"))->setText(c.folder);
        form->findChild<QLineEdit *>(QStringLiteral("editSize"))->setText(QString::fromLatin1(c.size));
        // The refusal's tip is answered as the operator would
        QTimer::singleShot(0, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        EXPECT_FALSE(form->fillRecord()) << c.name << " " << c.size;
    }
    closeProject();
}

} // namespace playpagetest
