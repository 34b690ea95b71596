#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "base/core/zmenucommands.h"
#include "surfaces/shell/menus/zmenumanager.h"

#include "chromefixtures.h"
#include "surfaces/mainwindow/chrome/zcaptionwidget.h"
#include "drivers/hosts/zsdnetwork.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "model/media/zfilewatcher.h"
#include "surfaces/mainwindow/zcoverframe.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zentrypoints.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "actions/user/zusercallerimpl.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/stage/zscreendetector.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/dialogs/settings/zscheduledtaskwidget.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "drivers/devices/zcomdevmanager.h"
#include "zvtestenv.h"
#include "zvqueuedcommands.h"
#include "model/audio/zaudioplaymanager.h"
#include "base/core/zmessages.h"

// The play page the main window takes from its program: it declares three Window-menu entries of
// its own, as the launcher's page declares its panels.
class TestPlayPage : public QWidget
{
    Q_OBJECT

public:
    explicit TestPlayPage(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PlayPageWidget"));
        const int windows = ZMenuId::WindowMenu;
        ZMenuCommands::declare(
            this,
            {ZMenuEntry::action(windows, 513, "媒体库", [this] { triggered << 513; }).enabledWhen([] { return false; }),
             ZMenuEntry::action(windows, 514, "预案", [this] { triggered << 514; }).withCheck([] { return true; }),
             ZMenuEntry::action(windows, 515, "画布", [this] { triggered << 515; }).withCheck([] { return false; })},
            ZMenuId::HideMouseOnOutputs);
    }
    QList<int> triggered;
};

extern "C" __attribute__((visibility("default"))) QWidget *CreatePlayPage(QWidget *mainWindow)
{
    return new TestPlayPage(mainWindow);
}

namespace mainwindowtest {

using chrometest::answerNextDialog;

// An entry of a title-bar menu (by its kind) as the menu shows it: left out, enabled, ticked.
struct EntryState
{
    bool shown = false;
    bool enabled = false;
    bool checked = false;
};

EntryState entryOf(int kind, int id)
{
    std::unique_ptr<ZDynamicMenu> menu(ZMenuManager::instance()->createMenu(kind));
    const auto item = menu ? menu->item(id) : nullptr;
    if (!item || !item->action)
        return {};
    menu->refresh();
    return {item->action->isVisible(), item->action->isEnabled(), item->checkedFn && item->checkedFn(id)};
}

class WindowTest : public chrometest::MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NE(window, nullptr);
        header = window->ui().header;
    }
    QStackedWidget *stack() const { return window->ui().stackedWidget; }

    ZCaptionWidget *header = nullptr;
};

TEST_F(WindowTest, EntryPointCheckTheKeyAndTheWindowSubscribesInOrder)
{
    EXPECT_EQ(CreateZorvane(kZorvaneStartupKey + 1), nullptr);
    EXPECT_EQ(CreateZorvane(kZorvaneStartupKey), window);
    EXPECT_EQ(ZorvaneWindow::instance(), window);
    EXPECT_EQ(window->objectName(), "ZorvaneClass");
    EXPECT_EQ(window->windowFlags() & (Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint),
              Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(ZMsgEngine::instance()->idsOf(window),
              (QVector<int>{1153, 1159, 1160, 1151, 1152, 1158, 1161, 1155, 1156, 1106, 2402, 2403, 2502, 2503,
                            1709, 1710, 1102, 1109, 2504, 2505, 2618, 2619, 2513}));
    // Start page, then the program's play page
    ASSERT_EQ(stack()->count(), 2);
    EXPECT_EQ(stack()->widget(0)->objectName(), "ProjectPage");
    EXPECT_EQ(stack()->widget(1)->objectName(), "PlayPageWidget");
    EXPECT_EQ(window->ui().label_Version->text(), QStringLiteral("版本：4.8.0.19560"));
    EXPECT_TRUE(window->ui().label_GM->isHidden());
    EXPECT_EQ(ZShortCutManager::instance()->defaultScope(), window->ui().centralWidget);
}

TEST_F(WindowTest, NormalGeometryIsEightyPercentOfTheCappedScreenCentred)
{
    EXPECT_EQ(ZorvaneWindow::normalGeometryIn(QRect(0, 0, 2560, 1440)), QRect(512, 288, 1536, 864));
    EXPECT_EQ(ZorvaneWindow::normalGeometryIn(QRect(0, 0, 1280, 720)), QRect(128, 72, 1024, 576));
    EXPECT_EQ(ZorvaneWindow::normalGeometryIn(QRect(1920, 0, 1000, 700)), QRect(2020, 70, 800, 560));
}

// Posts a signal message, delivered at once
template <int Id>
void signalNow()
{
    zmsg::post<Id>(nullptr, false);
}

TEST_F(WindowTest, StartUpShowsTheStartPageAndMessagesFollowTheProjectLifeCycle)
{
    config->setConfigValue(QStringLiteral("AutoLoadProject"), false);
    window->initAfterShow();
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    EXPECT_EQ(stack()->currentIndex(), 0);
    EXPECT_FALSE(header->ui().btnCanvarsMenu->isEnabled());
    EXPECT_TRUE(header->ui().btnMultiOnlineMenu->isEnabled());
    ASSERT_NE(window->loadingOverlay(), nullptr);

    zmsg::post<ZMsg::ProjectCreating>(nullptr, false);
    EXPECT_EQ(stack()->currentIndex(), 1);
    EXPECT_TRUE(header->ui().btnCanvarsMenu->isEnabled());
    zmsg::post<ZMsg::ProjectCloseDone>(nullptr, QString(), false);
    EXPECT_EQ(stack()->currentIndex(), 0);
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("OutputTop")));

    // The busy overlay by message pairs
    zmsg::post<ZMsg::ProjectLoading>(nullptr, false);
    EXPECT_EQ(stack()->currentIndex(), 1);
    EXPECT_TRUE(window->loadingOverlay()->isVisible());
    EXPECT_EQ(window->loadingOverlay()->text(), QStringLiteral("工程文件加载中..."));
    window->setOverlayHideEnabled(false);
    using Post = void (*)();
    const std::pair<Post, const char *> keepers[] = {{&signalNow<ZMsg::ProjectOpened>, "1158"},
                                                     {&signalNow<ZMsg::HostSyncEnd>, "2503"}};
    for (const auto &[post, what] : keepers) {
        post();
        EXPECT_TRUE(window->loadingOverlay()->isVisible()) << what;
    }
    struct Pair
    {
        Post show, hide;
        const char *what;
    };
    const Pair pairs[] = {
        {&signalNow<ZMsg::HostSyncBegin>, &signalNow<ZMsg::HideBusy>, "2502, 2513"},
        {&signalNow<ZMsg::ShowWaitLabel>, &signalNow<ZMsg::HideWaitLabel>, "2504, 2505"},
        {&signalNow<ZMsg::AudioLoadBegin>, &signalNow<ZMsg::AudioLoadEnd>, "2618, 2619"},
        {&signalNow<ZMsg::ProjectLoading>, &signalNow<ZMsg::BatchPreplansEnd>, "1153, 1710"},
    };
    for (const Pair &pair : pairs) {
        pair.show();
        EXPECT_TRUE(window->loadingOverlay()->isVisible()) << pair.what;
        pair.hide();
        EXPECT_FALSE(window->loadingOverlay()->isVisible()) << pair.what;
    }
    window->setOverlayHideEnabled(true);
    zmsg::post<ZMsg::HostSyncBegin>(nullptr, false);
    EXPECT_EQ(window->loadingOverlay()->text(), QStringLiteral("工程文件同步中..."));
    zmsg::post<ZMsg::HostSyncEnd>(nullptr, false);
    EXPECT_FALSE(window->loadingOverlay()->isVisible());
}

TEST_F(WindowTest, BatchTextNamesTheKindOfGroup)
{
    ZMediaGroup programs(QStringLiteral("{0c5b8e2e-1d1e-4f57-9b3c-1d2a3b4c5d6e}"), QStringLiteral("p"), 256);
    ZMediaGroup preplans(QStringLiteral("{0c5b8e2e-1d1e-4f57-9b3c-1d2a3b4c5d6f}"), QStringLiteral("q"), 8);
    EXPECT_EQ(ZorvaneWindow::batchBusyText(&programs), QStringLiteral("批量节目生成中..."));
    EXPECT_EQ(ZorvaneWindow::batchBusyText(&preplans), QStringLiteral("批量预案生成中..."));
    EXPECT_EQ(ZorvaneWindow::batchBusyText(nullptr), QString());
}

TEST_F(WindowTest, ABatchIntoTheMainKvGroupNamesItAndAddsNoGroup)
{
    config->setConfigValue(QStringLiteral("AutoLoadProject"), false);
    window->initAfterShow();
    ASSERT_NE(window->loadingOverlay(), nullptr);
    ZMediaManager *library = ZMediaManager::instance();
    // A new project's libraries: the main-KV group first among the pre-plan groups, and current
    library->createDefaultGroups(true);
    ZMediaGroup *preplans = library->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(preplans, nullptr);
    ZMediaGroup *kv = preplans->childGroupAt(0);
    ASSERT_TRUE(kv && kv->isKVGroup());
    library->setCurrentGroup(kv);
    const auto groups = [library] {
        return library->root()->findChildren<ZMediaGroup>([](ZMediaGroup *) { return true; }, true).size();
    };
    const int before = groups();

    // As a drop of media on a monitor of the canvas starts the batch into the current group
    ZMonitorItem monitor(ZSafeObjectRegistry::createGuid());
    ZUserCallerImpl::instance()->addPreplanRemote({}, monitor.guid());
    ASSERT_TRUE(zvtest::runQueuedCommands());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->loadingOverlay()->text(), QStringLiteral("批量主KV生成中..."));
    EXPECT_EQ(groups(), before) << "the busy text adds no group to the show";
}

TEST_F(WindowTest, LockAndStandbyOverlaysFollowTheirSettings)
{
    window->show();
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    ZUILIB::ZToolButton *lock = header->lockButton();
    config->setConfigValue(QStringLiteral("RT_Locked"), true);
    zmsg::post<ZMsg::LockChanged>(nullptr, false);
    ASSERT_NE(window->lockOverlay(), nullptr);
    EXPECT_TRUE(window->lockOverlay()->isVisible());
    // The button shows the state without locking again
    EXPECT_TRUE(lock->isChecked());
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_Locked")));
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
    zmsg::post<ZMsg::LockChanged>(nullptr, false);
    EXPECT_FALSE(window->lockOverlay()->isVisible());
    EXPECT_FALSE(lock->isChecked());

    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 4);
    zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("ZorvaneDeviceRole")}, false);
    ASSERT_NE(window->standbyOverlay(), nullptr);
    EXPECT_TRUE(window->standbyOverlay()->isVisible());
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("ZorvaneDeviceRole")}, false);
    EXPECT_FALSE(window->standbyOverlay()->isVisible());
}

// The overlays show their picture and their button's strip: grabbed, the button's place is not
// the overlay's plain colour and the picture's disc shows beside it
TEST_F(WindowTest, LockAndStandbyOverlaysShowTheirPicturesAndButtons)
{
    for (ZCoverFrame *cover : std::initializer_list<ZCoverFrame *>{new ZGlobalLockFrame(window), new ZStandbyMask(window)}) {
        std::unique_ptr<ZCoverFrame> owned(cover);
        cover->resize(1000, 700);
        cover->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(cover));
        const QImage shot = cover->grab().toImage();
        auto count = [&shot](const QRect &area, const std::function<bool(QRgb)> &test) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); y += 2)
                for (int x = area.left(); x <= area.right(); x += 2)
                    n += test(shot.pixel(x, y)) ? 1 : 0;
            return n;
        };
        auto lit = [&count](const QRect &area) { return count(area, [](QRgb p) { return qGray(p) > 120; }); };
        auto blue = [&count](const QRect &area) { return count(area, [](QRgb p) { return qBlue(p) > 150; }); };
        QWidget *button = cover->button();
        const QRect place(button->mapTo(cover, QPoint(0, 0)), button->size());
        EXPECT_GT(lit(place), 20) << cover->metaObject()->className() << ": the button's picture";
        // The picture's ring around the button, left of it
        const QRect ring(cover->width() / 2 - 188, cover->height() / 2 - 40, 80, 80);
        EXPECT_GT(blue(ring), 3) << cover->metaObject()->className() << ": the picture";
        cover->hide();
    }
}

TEST_F(WindowTest, CoverBarsLeaveThePictureGap)
{
    ZStandbyMask mask(window);
    mask.resize(1000, 600);
    EXPECT_EQ(mask.leftBar(), QRect(0, 298, 312, 4));
    EXPECT_EQ(mask.rightBar(), QRect(688, 298, 312, 4));
}

TEST_F(WindowTest, KeysAreRegisteredUnderTheirNames)
{
    ZShortCutHandler *keys = ZShortCutManager::instance()->defaultHandler();
    ASSERT_NE(keys, nullptr);
    const QStringList names{"Ctrl+Shift+Alt+T", "Ctrl+Shift+Alt+L", "Ctrl+Alt+M", "Ctrl+N", "Ctrl+O", "Ctrl+S",
                            "Ctrl+T", "Ctrl+W", "Alt+9", "Ctrl+K", "Ctrl+L", "Ctrl+B", "Atl+V", "Space", "F7",
                            "Up", "Down", "Left", "Right", "Alt+P", "PageUp", "PageDown", "F6", "Alt+B"};
    for (const QString &name : names) {
        EXPECT_NE(keys->record(name), nullptr) << qPrintable(name);
        EXPECT_FALSE(keys->keysOf(name).isEmpty()) << "a key for " << qPrintable(name);
    }
    EXPECT_EQ(keys->records().size(), names.size());
    EXPECT_EQ(keys->keysOf(QStringLiteral("PageDown")), QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(keys->keysOf(QStringLiteral("Atl+V")), QKeySequence(QStringLiteral("Alt+V")));
    EXPECT_TRUE(keys->record(QStringLiteral("Ctrl+L"))->applicationWide);
}

// Alt+V is the show's mute, as the mute buttons: each press writes the inverse of what it read,
// and the background music's own mute is left alone
TEST_F(WindowTest, AltVMutesTheShowAndASecondPressUnmutesIt)
{
    config->setConfigValue(QStringLiteral("Mute"), false);
    ZAudioPlayManager *music = ZAudioPlayManager::instance();
    const bool musicMuted = music->isGlobalMuted();
    for (const bool expected : {true, false}) {
        ZShortCutManager::instance()->activate(QStringLiteral("Atl+V"));
        ASSERT_TRUE(zvtest::runQueuedCommands());
        EXPECT_EQ(config->getConfigBool(QStringLiteral("Mute")), expected);
        EXPECT_EQ(music->isGlobalMuted(), musicMuted);
    }
}

TEST_F(WindowTest, MenuIdsReachTheWindowThroughMessage1005)
{
    const bool before = config->getConfigBool(QStringLiteral("SyncCommandEnable"));
    ZDynamicMenu::execCommand(1029);
    EXPECT_EQ(config->getConfigBool(QStringLiteral("SyncCommandEnable")), !before);
    ZDynamicMenu::execCommand(1029);
    EXPECT_EQ(config->getConfigBool(QStringLiteral("SyncCommandEnable")), before);
    // An id nobody runs goes out as the message and changes nothing
    ZDynamicMenu::execCommand(99999);
    EXPECT_EQ(config->getConfigBool(QStringLiteral("SyncCommandEnable")), before);
}

// "Tiq" with no splicer to send it to says so and stays off; switching it off always goes through
TEST_F(WindowTest, TiqWithoutASplicerSaysSoAndStaysOff)
{
    ASSERT_FALSE(ZComDevManager::instance()->hasSplicer());
    config->setConfigValue(QLatin1String(ZConfigKey::EnableZAR), false);
    QString told;
    answerNextDialog(ZFrameDialog::Ok, &told);
    ZDynamicMenu::execCommand(1030);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_FALSE(config->getConfigBool(QLatin1String(ZConfigKey::EnableZAR)));
    EXPECT_TRUE(told.contains(QStringLiteral("没有连接拼接器，无法开启Tiq。"))) << qPrintable(told);
    config->setConfigValue(QLatin1String(ZConfigKey::EnableZAR), true);
    ZDynamicMenu::execCommand(1030);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_FALSE(config->getConfigBool(QLatin1String(ZConfigKey::EnableZAR))) << "switched off with no splicer";
}

TEST_F(WindowTest, Menu268OpensTheScheduledTaskList)
{
    QString title;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &title] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *list = modal ? modal->findChild<ZScheduledTaskWidget *>() : nullptr;
        if (!list)
            return;
        title = modal->findChild<ZFrameDialog *>() ? modal->findChild<ZFrameDialog *>()->windowTitle()
                                                   : modal->windowTitle();
        timer->deleteLater();
        list->findChild<QPushButton *>(QStringLiteral("pushButton_Exit"))->click();
    });
    timer->start(20);
    ZDynamicMenu::execCommand(268);
    EXPECT_EQ(title, QStringLiteral("时间设定"));
}

// The screen mode entries show the topology XRandR reports and switch it through xrandr.
TEST_F(WindowTest, ScreenModeEntriesFollowAndSwitchTheTopology)
{
    const bool clone = ZScreenDetector::getDisplayConfigType() == 2;
    EXPECT_EQ(entryOf(8, 2083).checked, clone);
    EXPECT_EQ(entryOf(8, 2084).checked, !clone);
    QList<QStringList> started;
    ZScreenDetector::setSwitchSettleTime(0);
    ZScreenDetector::setProgramRunner([&started](const QString &program, const QStringList &arguments) {
        started.append(QStringList{program} + arguments);
        return true;
    });
    const QStringList outputs = ZScreenDetector::connectedOutputs();
    // With one output there is nothing to mirror or extend: each entry says so and runs nothing
    QStringList tips;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&tips] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = modal ? qobject_cast<ZFrameDialog *>(modal) : nullptr;
        if (!box && modal)
            box = modal->findChild<ZFrameDialog *>();
        if (!box || !box->isVisible())
            return;
        QString text;
        for (QLabel *label : box->findChildren<QLabel *>())
            text += label->text();
        tips << text;
        box->button(ZFrameDialog::Ok)->click();
    });
    answer.start(5);
    ZDynamicMenu::execCommand(2083);
    ZDynamicMenu::execCommand(2084);
    answer.stop();
    ZScreenDetector::setProgramRunner({});
    ZScreenDetector::setSwitchSettleTime(3000);
    if (outputs.size() < 2) {
        EXPECT_TRUE(started.isEmpty());
        ASSERT_EQ(tips.size(), 2);
        for (const QString &tip : tips)
            EXPECT_TRUE(tip.contains(QStringLiteral("需要至少两个输出"))) << tip.toStdString();
        return;
    }
    EXPECT_TRUE(tips.isEmpty());
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], QStringList{"/usr/bin/xrandr"} + ZScreenDetector::displayModeArguments("/clone", outputs));
    EXPECT_EQ(started[1], QStringList{"/usr/bin/xrandr"} + ZScreenDetector::displayModeArguments("/extend", outputs));
}

TEST_F(WindowTest, TemplateNamesAreCutAndSystemNamesRefused)
{
    EXPECT_EQ(ZorvaneWindow::templateNameOf(QString(40, QLatin1Char('a'))), QString(32, QLatin1Char('a')));
    EXPECT_EQ(ZorvaneWindow::templateNameOf(QStringLiteral("  my   show ")), QStringLiteral("my show"));
    QString told;
    answerNextDialog(ZFrameDialog::Ok, &told);
    EXPECT_TRUE(window->checkTemplateName(QStringLiteral("  三分屏  ")));
    EXPECT_TRUE(told.contains(QStringLiteral("与系统默认模板名称重复"))) << qPrintable(told);
    answerNextDialog(ZFrameDialog::Ok, &told);
    EXPECT_TRUE(window->checkTemplateName(QStringLiteral("   ")));
    EXPECT_TRUE(told.contains(QStringLiteral("模板名称不能为空"))) << qPrintable(told);
    EXPECT_FALSE(window->checkTemplateName(QStringLiteral("Stage A")));
}

TEST_F(WindowTest, ZetaPortNumberIsTheNamesTrailingNumber)
{
    const std::pair<const char *, int> cases[] = {{"COM12", 12}, {"COM3", 3}, {"ttyUSB1", 1}, {"COM", -1},
                                                  {"ttyS", -1},  {"无", -1},   {"", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(ZorvaneWindow::zetaPortNumber(QString::fromUtf8(c.first)), c.second) << c.first;
}

TEST_F(WindowTest, TitleBarRulesFollowRoleProjectAndVariant)
{
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    for (const auto &entry : {std::make_pair(0, 260), {0, 261}, {0, 262}, {0, 263}, {0, 269}, {8, 2094}})
        EXPECT_FALSE(entryOf(entry.first, entry.second).enabled) << entry.second;
    for (const auto &entry : {std::make_pair(0, 257), {0, 259}, {8, 2081}, {2, 1036}})
        EXPECT_TRUE(entryOf(entry.first, entry.second).enabled) << entry.second;
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    EXPECT_TRUE(entryOf(0, 261).enabled);

    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Study"));
    for (int id : {1028, 1111, 1112, 1113})
        EXPECT_FALSE(entryOf(3, id).enabled) << id;
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
    EXPECT_TRUE(entryOf(3, 1028).enabled);

    // Without a shown media group the group-dependent entries are off
    EXPECT_FALSE(entryOf(4, 1362).enabled);
    EXPECT_FALSE(entryOf(4, 1395).enabled);

    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 4);
    for (const auto &entry : {std::make_pair(0, 257), {0, 259}, {0, 261}, {3, 1028}, {3, 2334}, {8, 2085}})
        EXPECT_FALSE(entryOf(entry.first, entry.second).enabled) << entry.second;
    for (const auto &entry : {std::make_pair(9, 2049), {9, 2056}, {8, 2081}, {5, 521}})
        EXPECT_TRUE(entryOf(entry.first, entry.second).enabled) << entry.second;
    EXPECT_TRUE(entryOf(3, 2336).checked);
    EXPECT_FALSE(entryOf(3, 2307).shown);

    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 8);
    EXPECT_TRUE(entryOf(3, 2308).shown);
    EXPECT_FALSE(entryOf(8, 2087).shown);
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    EXPECT_TRUE(entryOf(3, 1111).shown);
    EXPECT_TRUE(entryOf(8, 2087).shown);
    for (int id : {1038, 2306, 2310, 2335})
        EXPECT_FALSE(entryOf(3, id).shown) << id;
    EXPECT_TRUE(entryOf(3, 2334).checked);
    // A host whose role was never chosen works as the master: its mode is ticked and its entries shown
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
    EXPECT_TRUE(entryOf(3, 2334).checked);
    EXPECT_FALSE(entryOf(3, 2336).checked);
    EXPECT_FALSE(entryOf(3, 2337).checked);
    EXPECT_TRUE(entryOf(3, 2307).shown);
    EXPECT_FALSE(entryOf(3, 2308).shown);
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    // The connection entries are ticked by the relation switch of this host, not by stored names
    ZSDNetwork *network = ZSDNetwork::instance();
    for (const auto &entry : {std::make_pair(1111, 4), std::make_pair(1112, 8)}) {
        network->enableRelation(entry.second, false);
        EXPECT_FALSE(entryOf(3, entry.first).checked) << entry.first;
        network->enableRelation(entry.second, true);
        EXPECT_TRUE(entryOf(3, entry.first).checked) << entry.first;
        network->enableRelation(entry.second, false);
    }
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
}

TEST_F(WindowTest, TitleBarFollowsPagesMessagesAndWindowState)
{
    const ZCaptionWidget::Ui &ui = header->ui();
    header->setPageType(0);
    EXPECT_TRUE(ui.btnFileMenu->isEnabled());
    EXPECT_FALSE(ui.btnWindowMenu->isEnabled());
    header->setPageType(7);
    EXPECT_FALSE(ui.btnWindowMenu->isEnabled());
    header->setPageType(2);
    EXPECT_TRUE(ui.btnWindowMenu->isEnabled());

    zmsg::post<ZMsg::BatchBegins>(nullptr, false);
    EXPECT_FALSE(ui.btnFileMenu->isEnabled());
    EXPECT_FALSE(ui.btnClose->isEnabled());
    zmsg::post<ZMsg::BatchEnds>(nullptr, false);
    EXPECT_TRUE(ui.btnFileMenu->isEnabled());
    EXPECT_TRUE(ui.btnClose->isEnabled());

    EXPECT_TRUE(ui.labelUnattended->isHidden());
    config->setConfigValue(QStringLiteral("Unattended"), true);
    zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("Other")}, false);
    EXPECT_TRUE(ui.labelUnattended->isHidden());
    zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("Unattended")}, false);
    EXPECT_FALSE(ui.labelUnattended->isHidden());
    config->setConfigValue(QStringLiteral("Unattended"), false);

    header->slotWindowStateChanged(Qt::WindowNoState);
    EXPECT_TRUE(header->maxButtonPicture().endsWith(QStringLiteral("btn_top_chuangkouhua_nor_hot_press.png")));
    header->slotWindowStateChanged(Qt::WindowFullScreen);
    EXPECT_TRUE(header->maxButtonPicture().endsWith(QStringLiteral("btn_top_quanping_nor_hot_press.png")));

    window->resize(1000, 600);
    window->show();
    ASSERT_TRUE(zvtest::waitUntil([this] { return header->isVisible() && header->width() > 0; }, 10000));
    const int before = header->width();
    window->resize(window->width() + 200, 600);
    ASSERT_TRUE(zvtest::waitUntil([this, before] { return header->width() == before + 200; }, 10000));
    EXPECT_EQ(header->lockButton()->pos(), QPoint((before + 200 - 32) / 2, (header->height() - 32) / 2));
    EXPECT_EQ(ui.btnFileMenu->width(), ui.btnFileMenu->fontMetrics().horizontalAdvance(ui.btnFileMenu->text()) + 30);
}

TEST_F(WindowTest, AVolumeThatGoesMarksTheLibrarysFilesOnItMissing)
{
    const QString stick = QDir(zvtest::privateRoot()).filePath(QStringLiteral("stick%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QDir().mkpath(stick + QStringLiteral("/clips")));
    const QString clip = stick + QStringLiteral("/clips/show.mp4");
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("clip");
    file.close();
    ZFileWatcher *watcher = ZMediaManager::instance()->fileWatcher();
    ASSERT_NE(watcher, nullptr);
    watcher->addPath(clip, false);
    QSignalSpy changes(watcher, &ZFileWatcher::fileChanged);

    ZUSBDeviceManger *devices = ZUSBDeviceManger::instance();
    const QByteArray before = "/dev/sda1 / ext4 rw 0 0\n";
    const QByteArray mounted = before + "/dev/sdz1 " + QFile::encodeName(stick) + " vfat rw 0 0\n";
    devices->takeMountTable(mounted);
    EXPECT_TRUE(changes.isEmpty()) << "the file is there";
    // Pulled out: the mount point is gone with everything under it
    ASSERT_TRUE(QDir(stick).removeRecursively());
    devices->takeMountTable(before);
    ASSERT_EQ(changes.size(), 1) << "told at once, before the folder watch notices";
    EXPECT_EQ(changes.first().value(0).toString(), clip);
    EXPECT_FALSE(changes.first().value(1).toBool());
    watcher->removePath(clip);
}

TEST_F(WindowTest, WindowMenuTakesThePlayPageRules)
{
    auto *page = window->findChild<TestPlayPage *>(QStringLiteral("PlayPageWidget"));
    ASSERT_NE(page, nullptr);
    header->setPageType(1);
    // The window menu opens with the page's entries after the window's own; their triggers are the page's
    QTimer::singleShot(50, [] {
        if (auto *menu = qobject_cast<ZDynamicMenu *>(QApplication::activePopupWidget())) {
            EXPECT_FALSE(menu->item(513)->action->isEnabled());
            EXPECT_TRUE(menu->item(514)->action->isEnabled());
            const QList<QAction *> shown = menu->actions();
            EXPECT_GE(shown.size(), 3);
            if (shown.size() >= 3) {
                EXPECT_EQ(shown[0]->data().toInt(), ZMenuId::OutputsOnTop);
                EXPECT_EQ(shown[1]->data().toInt(), ZMenuId::HideMouseOnOutputs);
                EXPECT_EQ(shown[2]->data().toInt(), 513);
            }
            menu->item(515)->action->trigger();
            menu->close();
        }
    });
    header->slotOnWindowMenu();
    EXPECT_EQ(page->triggered, QList<int>{515});
}

} // namespace mainwindowtest


namespace mainwindowtest {

TEST(DeviceWatcher, PortsAndVolumesAreReportedOncePerChange)
{
    ZUSBDeviceManger *devices = ZUSBDeviceManger::instance();
    QList<std::pair<QString, bool>> ports, volumes;
    // Connected for this test only: the manager outlives it, and a later test of the same program
    // that plugs a port would append to these lists after they are gone
    QObject scope;
    QObject::connect(devices, &ZUSBDeviceManger::sigPortStateChanged, &scope,
                     [&ports](const QString &name, bool mount) { ports.append({name, mount}); });
    QObject::connect(devices, &ZUSBDeviceManger::sigUDiskStateChanged, &scope,
                     [&volumes](const QString &name, bool mount) { volumes.append({name, mount}); });
    const QString port = QStringLiteral("ttyZV%1").arg(QCoreApplication::applicationPid());
    devices->portRemoved(port); // never seen: nothing
    devices->portArrived(port);
    devices->portArrived(port);
    devices->portRemoved(port);
    EXPECT_EQ(ports, (QList<std::pair<QString, bool>>{{port, true}, {port, false}}));

    const QByteArray before = "proc /proc proc rw 0 0\n/dev/sda1 / ext4 rw 0 0\n";
    const QByteArray after = before + "/dev/sdb1 /media/user/USB\\040STICK vfat rw 0 0\ntmpfs /run tmpfs rw 0 0\n";
    EXPECT_EQ(ZUSBDeviceManger::volumeMountPoints(after),
              (QSet<QString>{QStringLiteral("/"), QStringLiteral("/media/user/USB STICK")}));
    devices->takeMountTable(before);
    volumes.clear();
    devices->takeMountTable(after);
    devices->takeMountTable(after);
    devices->takeMountTable(before);
    EXPECT_EQ(volumes, (QList<std::pair<QString, bool>>{{QStringLiteral("/media/user/USB STICK"), true},
                                                       {QStringLiteral("/media/user/USB STICK"), false}}));
    // The watcher lets every native event pass
    long result = 0;
    EXPECT_FALSE(devices->nativeEventFilter("xcb_generic_event_t", nullptr, &result));
}

} // namespace mainwindowtest

#include "test_window.moc"
