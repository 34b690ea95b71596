#include <gtest/gtest.h>

#include "base/common/zsystemutils.h"
#include "base/core/zconsttables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <memory>

#include "zvqueuedcommands.h"
#include "panelfixture.h"
#include "kinds/items/device/zaddcapturemediadlg.h"
#include "kinds/items/http/zaddhttpmediadlg.h"
#include "base/toolkit/widgets/zbuttongroup.h"
#include "zvcapturetree.h"
#include "platform/zconfig/zconfiger.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zgroupnaviwidget.h"
#include "kinds/items/http/zhttpmediaitem.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zmessages.h"
#include "zvmenuchoice.h"
#include "zvmenudump.h"
#include "menurows.h"

using menurows::shownIn;
using namespace paneltest;
using mediatest::childNames;

namespace {

class LibraryPanel : public LibraryPanelTest
{
protected:
    void TearDown() override
    {
        panel.reset();
        ZMediaLibWidget::setFileChooser({});
        LibraryPanelTest::TearDown();
    }
    ZButtonGroup *filters() const { return panel->findChild<ZButtonGroup *>(QStringLiteral("filterWidget")); }
    QAbstractButton *filterButton(quint32 id) const
    {
        return qobject_cast<QAbstractButton *>(filters()->buttonById(int(id)));
    }
    QAbstractButton *ctrlButton(int id) const
    {
        auto *group = panel->findChild<ZButtonGroup *>(QStringLiteral("addAndDelete"));
        return qobject_cast<QAbstractButton *>(group->buttonById(id));
    }
    void click(quint32 id, bool checked)
    {
        filterButton(id)->setChecked(checked);
        panel->filterBtnClickFun(int(id));
    }
    ZGroupNaviItem *naviItemOf(const QString &name) const
    {
        for (ZGroupNaviItem *item : panel->findChildren<ZGroupNaviItem *>()) {
            if (item->name() == name)
                return item;
        }
        return nullptr;
    }
    // Right-clicks the navigation row of the group as the operator does and runs act in the menu
    // that opens; false when none opened.
    bool withNaviMenu(ZGroupNaviItem *item, const std::function<void(QMenu *)> &act)
    {
        const QPoint at = item->rect().center();
        QCursor::setPos(item->mapToGlobal(at));
        return zvtest::withPopupMenu(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, item->mapToGlobal(at));
                QApplication::sendEvent(item, &event);
            },
            act);
    }
    QList<quint32> checkedFilters() const
    {
        QList<quint32> ids;
        for (quint32 id : {0x80000000u, 1u, 2u, 4u, 0x10u, 8u, 0xE040u, 0x80u, 0x1000u, 0x20u}) {
            if (filterButton(id)->isChecked())
                ids << id;
        }
        return ids;
    }
    // Presses Ok in the next frame dialog once it is up.
    static void okNextFrameDialog()
    {
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = modal ? modal->findChild<ZFrameDialog *>() : nullptr;
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            dialog->button(ZFrameDialog::Ok)->click();
        });
        timer->start();
    }
    // Runs queued commands and messages.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(LibraryPanel, FilterButtonsFollowTheMask)
{
    EXPECT_EQ(checkedFilters(), (QList<quint32>{0x80000000u}));
    click(1, true);
    EXPECT_EQ(panel->filterMask(), 1u);
    EXPECT_EQ(checkedFilters(), (QList<quint32>{1u}));
    click(0xE040, true);
    EXPECT_EQ(panel->filterMask(), 0xE041u);
    EXPECT_EQ(checkedFilters(), (QList<quint32>{1u, 0xE040u}));
    click(1, false);
    click(0xE040, false);
    EXPECT_EQ(panel->filterMask(), 0x80000000u) << "unchecking the last type";
    EXPECT_EQ(checkedFilters(), (QList<quint32>{0x80000000u}));
    click(0x80000000u, false);
    EXPECT_EQ(panel->filterMask(), 0u);
    EXPECT_TRUE(checkedFilters().isEmpty());
}

TEST_F(LibraryPanel, PagesComeFromGroupMessagesExceptPrePlanGroups)
{
    for (ZMediaGroup *group : manager->topGroups()) {
        const bool page = panel->getTabContainer(group) != nullptr;
        EXPECT_EQ(page, group->groupType() != 8) << group->name().toStdString();
    }
    ZMediaGroup *user = addGroup(manager->root(), QStringLiteral("标签7"), 32);
    EXPECT_TRUE(panel->getTabContainer(user));
    ZMediaGroup *more = addGroup(manager->root(), QStringLiteral("更多预案"), 8);
    EXPECT_FALSE(panel->getTabContainer(more));
    manager->deleteGroup(user);
    EXPECT_FALSE(panel->getTabContainer(user));
}

// The group menu's "删除" runs the group command (other hosts delete it too); a group with items
// is refused with a warning and kept
TEST_F(LibraryPanel, DeletingATagGroupRunsTheGroupCommand)
{
    ZMediaGroup *user = addGroup(manager->root(), QStringLiteral("标签8"), 32);
    const QString guid = user->guid();
    panel->onSwitchTab(user);
    CommandPacks deletes(202);
    EXPECT_TRUE(panel->menufun_deleteGroup());
    ASSERT_TRUE(zvtest::runQueuedCommands());
    ASSERT_EQ(deletes.count(), 1);
    EXPECT_EQ(deletes.arg(0, 0).toString(), guid);
    EXPECT_FALSE(manager->root()->findGroupIf([&guid](ZMediaGroup *group) { return group->guid() == guid; }));

    ZMediaGroup *full = addGroup(manager->root(), QStringLiteral("标签9"), 32);
    ASSERT_TRUE(addClip(full, QStringLiteral("d.mp4")));
    panel->onSwitchTab(full);
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::Ok);
    EXPECT_FALSE(panel->menufun_deleteGroup());
    EXPECT_TRUE(seen.contains(QStringLiteral("标签下存在素材，无法删除!")));
    EXPECT_EQ(deletes.count(), 1);
    EXPECT_TRUE(panel->getTabContainer(full));
}

TEST_F(LibraryPanel, SwitchingSetsButtonsByGroupType)
{
    struct Case
    {
        int type;
        bool add;
        bool remove;
        bool filters;
    };
    const Case cases[] = {
        {1, true, true, true}, {2, true, true, false}, {4, false, true, false},
        {16, false, false, false}, {32, true, true, true}, {64, false, false, false},
    };
    ZMediaGroup *media = manager->topGroup(1);
    panel->onSwitchTab(media);
    ASSERT_EQ(manager->currentLibGroup(), media);
    for (const Case &c : cases) {
        ZMediaGroup *group = manager->topGroup(c.type);
        if (!group)
            group = addGroup(manager->root(), QStringLiteral("t%1").arg(c.type), c.type);
        panel->onSwitchTab(group);
        EXPECT_EQ(ctrlButton(11)->isEnabled(), c.add) << c.type;
        EXPECT_EQ(ctrlButton(12)->isEnabled(), c.remove) << c.type;
        EXPECT_EQ(filterButton(1)->isEnabled(), c.filters) << c.type;
        EXPECT_EQ(panel->currentGroup(), group);
    }
    ZMediaGroup *current = manager->currentLibGroup();
    panel->onSwitchTab(manager->topGroup(8));
    EXPECT_EQ(manager->currentLibGroup(), current) << "a pre-plan group leaves it";
}

TEST_F(LibraryPanel, TheDeleteButtonWithoutSelectionSaysSo)
{
    panel->onSwitchTab(manager->topGroup(1));
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::Ok);
    panel->ctrlBtnClickFun(12);
    EXPECT_TRUE(seen.contains(QStringLiteral("当前无选中素材！")));
}

TEST_F(LibraryPanel, ThumbnailSizeFollowsTheMenuOnlyWithTheSizeBar)
{
    panel->menuExec(4131);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("MediaThumbSize")), 0) << "size bar hidden";
    panel->setThumbViewSliderVisible(true);
    panel->menuExec(4131);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("MediaThumbSize")), 1);
    EXPECT_EQ(ZMediaLibWidget::getThumbItemSize(), QSize(138, 112));
    EXPECT_EQ(panel->thumbItemSize(), QSize(138, 112));
    EXPECT_TRUE(panel->menuChecked(4131));
    EXPECT_FALSE(panel->menuChecked(4130));
    auto *sizeBar = panel->findChild<QFrame *>(QStringLiteral("frame_9"));
    auto *slider = sizeBar->findChild<QSlider *>(QStringLiteral("layoutSizeSlider"));
    EXPECT_EQ(slider->value(), 1);
    // The slider reaches every panel through the menu command
    slider->setValue(2);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("MediaThumbSize")), 2);
    EXPECT_EQ(panel->thumbItemSize(), QSize(185, 150));
    EXPECT_FALSE(sizeBar->findChild<QAbstractButton *>(QStringLiteral("btnAdd"))->isEnabled());
    slider->setValue(0);
    EXPECT_FALSE(sizeBar->findChild<QAbstractButton *>(QStringLiteral("btnSub"))->isEnabled());
    EXPECT_EQ(panel->thumbItemSize(), QSize(109, 88));
}

TEST_F(LibraryPanel, AutomaticOptimisationSwitchesThroughItsCommand)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("ImageOptimize"), true);
    auto *state = panel->findChild<QAbstractButton *>(QStringLiteral("picStateBtn"));
    state->setChecked(true);
    zvtest::MessageLog<ZMsg::ImageOptimizeChanged> switched;
    state->click();
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("ImageOptimize")));
    settle();
    ASSERT_EQ(switched.of<ZMsg::ImageOptimizeChanged>().size(), 1);

    // Switching on asks for the size; a cancel leaves it off
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::Cancel);
    state->click();
    EXPECT_FALSE(state->isChecked());
    EXPECT_TRUE(seen.contains(QStringLiteral("启动图片优化")));
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("ImageOptimize")));
}

TEST_F(LibraryPanel, NewUserGroupsAreNumberedAndTopLevel)
{
    ZMediaGroup *media = manager->topGroup(1);
    panel->onSwitchTab(media);
    auto *navi = panel->findChild<ZGroupNaviWidget *>();
    const int start = navi->count();
    addGroup(manager->root(), QStringLiteral("标签%1").arg(start), 32);
    EXPECT_TRUE(panel->menufun_addGroup());
    settle();
    ZMediaGroup *made = manager->topGroupByName(QStringLiteral("标签%1").arg(start + 1));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->groupType(), 32);
    EXPECT_EQ(made->parentNode(), manager->root());

    for (int number = navi->count(); number <= 99; ++number)
        addGroup(manager->root(), QStringLiteral("标签%1").arg(number), 32);
    const int groups = manager->topGroups().size();
    panel->menufun_addGroup();
    settle();
    EXPECT_EQ(manager->topGroups().size(), groups) << "99 is the last number tried";
}

TEST_F(LibraryPanel, StreamAddressesNeedAKnownScheme)
{
    struct Case
    {
        QString address;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("HTTPS://host/a"), true}, {QStringLiteral("https://host/a"), true},
        {QStringLiteral("rtsp://10.0.0.1/s"), true}, {QStringLiteral("RtMp://h/live"), true},
        {QStringLiteral("udp://239.0.0.1:1234"), false}, {QStringLiteral("  http://h"), false},
        {QStringLiteral(" http://h"), true}, {QStringLiteral("file:///tmp/a"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZHttpMediaItem::isStreamAddress(c.address), c.accepted) << c.address.toStdString();
}

TEST_F(LibraryPanel, NetworkStreamsAreQueuedOrRefusedWithAWarning)
{
    ZMediaGroup *media = manager->topGroup(1);
    panel->onSwitchTab(media);
    const auto streamsOf = [media](const QString &address) {
        return media->collectMediaItems([&address](ZMediaItemBase *item) { return item->path() == address; }).size();
    };
    const auto answer = [](const QString &address) {
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, address] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = modal ? modal->findChild<ZFrameDialog *>() : nullptr;
            auto *content = dialog ? dialog->findChild<ZAddHttpMediaDlg *>() : nullptr;
            if (!content)
                return;
            timer->stop();
            timer->deleteLater();
            content->addressEdit()->setText(address);
            dialog->button(ZFrameDialog::Ok)->click();
        });
        timer->start();
    };
    answer(QStringLiteral("rtmp://127.0.0.1/live/a"));
    EXPECT_TRUE(panel->menufun_addHttpFile());
    ASSERT_TRUE(waitFor([&] { return streamsOf(QStringLiteral("rtmp://127.0.0.1/live/a")) == 1; }))
        << "the stream is added into the shown group";

    answer(QStringLiteral("udp://239.0.0.1:1234"));
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::Ok);
    EXPECT_FALSE(panel->menufun_addHttpFile());
    EXPECT_TRUE(seen.contains(QStringLiteral("格式错误")));
    settle();
    EXPECT_EQ(streamsOf(QStringLiteral("udp://239.0.0.1:1234")), 0);
    EXPECT_EQ(streamsOf(QStringLiteral("rtmp://127.0.0.1/live/a")), 1);
}

TEST_F(LibraryPanel, CaptureWithoutDevicesIsRefused)
{
    panel->onSwitchTab(manager->topGroup(1));
    ZvCaptureTree tree;
    tree.addCard(0, QStringLiteral("USB"), QStringLiteral("USB Audio")); // sound alone is no capture device
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::Ok);
    EXPECT_FALSE(panel->menufun_addCaptureMedia());
    EXPECT_TRUE(seen.contains(QStringLiteral("无可用采集设备")));
    EXPECT_TRUE(seen.contains(QStringLiteral("添加采集设备")));
}

TEST_F(LibraryPanel, ACaptureDeviceIsQueuedWithItsDescription)
{
    ZMediaGroup *media = manager->topGroup(1);
    panel->onSwitchTab(media);
    ZvCaptureTree tree;
    const QString node = tree.addVideo(7, QStringLiteral("Cam 7"), {});
    CommandPacks captures(209);
    okNextFrameDialog();
    EXPECT_TRUE(panel->menufun_addCaptureMedia());
    settle();
    ASSERT_EQ(captures.count(), 1);
    EXPECT_EQ(captures.arg(0, 1).toString(), media->guid());
    ZMediaItemBase *added = ZMediaLibWidget::knownCaptureItem(QStringLiteral("Normal***") + node + QStringLiteral("***Cam 7"));
    ASSERT_NE(added, nullptr) << "the added device is known by its node and friendly name";
    EXPECT_EQ(added->path(), QStringLiteral("DEVICE:video=") + node + QStringLiteral(",video_size=&pixel_format=&framerate="))
        << "its source text: size and rate left to the device";
    EXPECT_EQ(ZMediaLibWidget::knownCaptureItem(QStringLiteral("two***parts")), nullptr);
}

// The sizes the device reports (here from the test's own list: this machine has no V4L2 device)
// are offered in the add dialog; the size and rate chosen there reach the item's source text and
// its picture size.
TEST_F(LibraryPanel, ACaptureDeviceIsAddedWithTheSizeAndRateChosenInTheDialog)
{
    ZMediaGroup *media = manager->topGroup(1);
    panel->onSwitchTab(media);
    ZvCaptureTree tree;
    const QString node = tree.addVideo(9, QStringLiteral("Stage cam"), {{1920, 1080, 333333}, {1280, 720, 166666}});
    CommandPacks captures(209);
    QStringList sizes, rates;
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &sizes, &rates] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = modal ? modal->findChild<ZFrameDialog *>() : nullptr;
        auto *content = dialog ? qobject_cast<ZAddCaptureMediaDlg *>(dialog->centralWidgetValue()) : nullptr;
        if (!content)
            return;
        timer->stop();
        timer->deleteLater();
        auto *sizeBox = content->findChild<QComboBox *>(QStringLiteral("cmbResolusion"));
        auto *rateBox = content->findChild<QComboBox *>(QStringLiteral("cmbFPS"));
        for (int i = 0; i < sizeBox->count(); ++i)
            sizes << sizeBox->itemText(i);
        for (int i = 0; i < rateBox->count(); ++i)
            rates << rateBox->itemText(i);
        // The operator's keys: the second size, then the rate
        sizeBox->setFocus();
        QTest::keyClick(sizeBox, Qt::Key_Down);
        QTest::keyClick(sizeBox, Qt::Key_Down);
        QTest::keyClick(rateBox, Qt::Key_Down);
        dialog->button(ZFrameDialog::Ok)->click();
    });
    timer->start();
    EXPECT_TRUE(panel->menufun_addCaptureMedia());
    settle();
    EXPECT_EQ(sizes, (QStringList{QStringLiteral("默认"), QStringLiteral("1920*1080"), QStringLiteral("1280*720")}));
    EXPECT_EQ(rates, (QStringList{QStringLiteral("默认"), QStringLiteral("30")})) << "the largest size's rate";
    ASSERT_EQ(captures.count(), 1);
    ZMediaItemBase *added = ZMediaLibWidget::knownCaptureItem(QStringLiteral("Normal***") + node + QStringLiteral("***Stage cam"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->path(), QStringLiteral("DEVICE:video=") + node + QStringLiteral(",video_size=1280*720&pixel_format=&framerate=30"));
    EXPECT_EQ(added->info().width, 1280) << "the picture size of the chosen size";
    EXPECT_EQ(added->info().height, 720);
    auto *device = qobject_cast<ZDeviceMediaItem *>(added);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->deviceDescription().value(3), QStringLiteral("默认,默认,1280*720,30"));
}

TEST_F(LibraryPanel, AKnownCaptureDeviceIsRevealedNotAddedAgain)
{
    ZMediaGroup *media = manager->topGroup(1);
    panel->onSwitchTab(media);
    ZvCaptureTree tree;
    const QString node = tree.addVideo(7, QStringLiteral("Cam 7"), {});
    const QString text = QStringLiteral("Normal***") + node + QStringLiteral("***Cam 7");
    auto *known = new ZDeviceMediaItem(0x20, ZSafeObjectRegistry::createGuid(), QStringLiteral("Cam 7"));
    known->setPath(node);
    known->setDeviceText(text, QString());
    media->addChild(known, -1, false);
    ASSERT_TRUE(manager->registerCreatedItem(known));
    ASSERT_EQ(ZMediaLibWidget::knownCaptureItem(text), known);
    CommandPacks captures(209);
    zvtest::MessageLog<ZMsg::RevealItems> messages;
    okNextFrameDialog();
    EXPECT_TRUE(panel->menufun_addCaptureMedia());
    settle();
    EXPECT_EQ(captures.count(), 0);
    ASSERT_EQ(revealed(messages).size(), 1);
    EXPECT_EQ(revealed(messages).first(), QList<ZMediaItemBase *>{known});
}

TEST_F(LibraryPanel, LocalFilesAreQueuedIntoTheShownGroupOnly)
{
    ZMediaGroup *media = manager->topGroup(1);
    const QString clip = makeClip(QStringLiteral("a.mp4"), QStringLiteral("silent"));
    const QString picture = makeClip(QStringLiteral("b.png"), QStringLiteral("picture"));
    QString filterSeen;
    ZMediaLibWidget::setFileChooser([&](QWidget *, const QString &, const QString &, const QString &filter, int) {
        filterSeen = filter;
        return QStringList{clip, picture};
    });
    panel->onSwitchTab(manager->topGroup(2));
    EXPECT_FALSE(panel->menufun_addFileMedia()) << "play lists take no files";
    panel->onSwitchTab(media);
    EXPECT_TRUE(panel->menufun_addFileMedia());
    EXPECT_TRUE(filterSeen.startsWith(QStringLiteral("支持的文件( *.")));
    EXPECT_TRUE(filterSeen.endsWith(QStringLiteral(";;所有文件(*.*)")));
    EXPECT_TRUE(filterSeen.contains(QStringLiteral(";;视频( *.")));
    // The first filter holds every suffix of the kinds' table
    const QString supported = filterSeen.section(QStringLiteral(";;"), 0, 0);
    for (const QString &suffix : ZConstTables::extensionsOfType(1) + ZConstTables::extensionsOfType(2) +
                                     ZConstTables::extensionsOfType(4))
        EXPECT_TRUE(supported.contains(QStringLiteral("*.") + suffix + QLatin1Char(' ')) ||
                    supported.contains(QStringLiteral("*.") + suffix + QLatin1Char(')')))
            << suffix.toStdString();
    for (const char *suffix : {"*.mxf", "*.webp", "*.opus"})
        EXPECT_TRUE(supported.contains(QLatin1String(suffix))) << suffix;
    EXPECT_EQ(media->childCount(), 0) << "queued, not run at once";
    settle();
    EXPECT_EQ(childNames(media), (QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.png")}));

    ZMediaLibWidget::setFileChooser([](QWidget *, const QString &, const QString &, const QString &, int) {
        return QStringList();
    });
    CommandPacks adds(217);
    EXPECT_TRUE(panel->menufun_addOfficeMedia());
    settle();
    EXPECT_EQ(adds.count(), 0) << "nothing chosen, nothing queued";
}

TEST_F(LibraryPanel, FolderChoiceStoresItsParentFolder)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("LastOpenDir"), QStringLiteral("/unchanged"));
    ZMediaLibWidget::setFileChooser([](QWidget *, const QString &, const QString &, const QString &, int mode) {
        EXPECT_EQ(mode, 1);
        return QStringList();
    });
    panel->menufun_addFolder();
    EXPECT_EQ(ZConfiger::instance()->getConfigString(QStringLiteral("LastOpenDir")), QStringLiteral("/unchanged"));
    QDir(folder.path()).mkpath(QStringLiteral("clips/inner"));
    const QString chosen = folder.path() + QStringLiteral("/clips");
    ZMediaLibWidget::setFileChooser([&](QWidget *, const QString &, const QString &, const QString &, int) {
        return QStringList{chosen};
    });
    panel->onSwitchTab(manager->topGroup(1));
    panel->menufun_addFolder();
    EXPECT_EQ(QDir(ZConfiger::instance()->getConfigString(QStringLiteral("LastOpenDir"))).canonicalPath(),
              QDir(folder.path()).canonicalPath());
}

TEST_F(LibraryPanel, MenuRulesFollowTheCurrentGroup)
{
    ZMediaLibWidget fresh;
    EXPECT_FALSE(shownIn(fresh.menuRows(), 1362)) << "no current group";
    panel->onSwitchTab(manager->topGroup(2));
    for (int id : {1362, 1363, 1376, 1408, 1437, 4129})
        EXPECT_FALSE(shownIn(panel->menuRows(), id)) << id;
    EXPECT_TRUE(shownIn(panel->menuRows(), 1395));
    panel->onSwitchTab(manager->topGroup(8));
    EXPECT_TRUE(shownIn(panel->menuRows(), 1437));
    EXPECT_TRUE(shownIn(panel->menuRows(), 4129));
    EXPECT_TRUE(shownIn(panel->menuRows(), 1362));
    panel->onSwitchTab(manager->topGroup(1));
    EXPECT_FALSE(shownIn(panel->menuRows(), 1437));
    EXPECT_TRUE(shownIn(panel->menuRows(), 1362));
    EXPECT_TRUE(panel->menuExec(99999));
}

TEST_F(LibraryPanel, PrePlanGroupDisplayTogglesAndIsAnnounced)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), false);
    mediatest::Recorder toggled({1712});
    panel->menuExec(1439);
    EXPECT_TRUE(panel->menuChecked(1439));
    settle();
    EXPECT_EQ(toggled.count(1712), 1);
}

TEST_F(LibraryPanel, TheAssistantStartsOnlyWhenItsProgramIsThere)
{
    EXPECT_EQ(assistantProgram(), QCoreApplication::applicationDirPath() + QStringLiteral("/Sidekick"));
    // A stand-in elsewhere: the built program stays untouched
    const QString program = folder.path() + QStringLiteral("/Sidekick");
    setAssistantProgram(program);
    EXPECT_FALSE(ZMediaLibWidget::startAssistant());
    const QString marker = folder.path() + QStringLiteral("/started");
    QFile stub(program);
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(marker).toUtf8());
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(ZMediaLibWidget::startAssistant());
    EXPECT_TRUE(waitFor([&] {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "0";
    }));
    setAssistantProgram(QString());
}

TEST_F(LibraryPanel, RevealedItemsSwitchTheNavigation)
{
    ZMediaGroup *media = manager->topGroup(1);
    ZMediaGroup *user = addGroup(manager->root(), QStringLiteral("标签1"), 32);
    ZMediaItemBase *clip = addClip(user, QStringLiteral("c.mp4"));
    panel->onSwitchTab(media);
    zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{clip}, false);
    EXPECT_EQ(panel->currentGroup(), media) << "user groups have no navigation entry";
    ZMediaGroup *tools = manager->topGroup(16);
    ASSERT_TRUE(tools);
    ZMediaItemBase *inTools = addClip(tools, QStringLiteral("t.mp4"));
    zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{inTools}, false);
    EXPECT_EQ(panel->currentGroup(), tools);
}

} // namespace

// The reveal lets the navigation settle before it selects: an item removed meanwhile is not selected
// (nor read), the other one is
TEST_F(LibraryPanel, AnItemRemovedWhileTheRevealSettlesIsLeftOut)
{
    ZMediaGroup *media = manager->topGroup(1);
    ZMediaItemBase *kept = addClip(media, QStringLiteral("kept.mp4"));
    const QString keptGuid = kept->guid();
    ZMediaItemBase *gone = addClip(media, QStringLiteral("gone.mp4"));
    const QString goneGuid = gone->guid();
    panel->onSwitchTab(media);
    QMetaObject::invokeMethod(
        qApp, [this, gone] { ASSERT_TRUE(manager->removeItem(gone)); }, Qt::QueuedConnection);
    zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{gone, kept}, false);
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(goneGuid), nullptr) << "removed during the reveal";
    QList<ZMediaItemBase *> selected;
    for (ZMediaPlayContainer *container : panel->findChildren<ZMediaPlayContainer *>())
        selected += container->selectedItems();
    EXPECT_EQ(selected, QList<ZMediaItemBase *>{kept});
}

// An item removed while the replacement's file chooser is open (a peer's command, an undo from
// a tablet): the chosen file replaces nothing and nothing of the item is read
TEST_F(LibraryPanel, AnItemRemovedWhileItsReplacementIsChosenIsNotReplaced)
{
    ZMediaGroup *media = manager->topGroup(1);
    ZMediaItemBase *gone = addClip(media, QStringLiteral("gone.mp4"));
    const QString goneGuid = gone->guid();
    const QString replacement = makeClip(QStringLiteral("new.mp4"), QStringLiteral("silent"));
    panel->onSwitchTab(media);
    zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{gone}, false);
    settle();
    int chosen = 0;
    ZMediaLibWidget::setFileChooser([&](QWidget *, const QString &, const QString &, const QString &, int) {
        ++chosen;
        EXPECT_TRUE(manager->removeItem(gone));
        return QStringList{replacement};
    });
    EXPECT_TRUE(panel->menufun_replaceMedia());
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(chosen, 1) << "the selected item was offered for replacement";
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->find(goneGuid));
    EXPECT_FALSE(childNames(media).contains(QStringLiteral("new.mp4"))) << "no replacement of a gone item";

    // The same choice for an item that stays is queued
    ZMediaItemBase *kept = addClip(media, QStringLiteral("kept.mp4"));
    const QString keptGuid = kept->guid();
    zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{kept}, false);
    settle();
    ZMediaLibWidget::setFileChooser([&](QWidget *, const QString &, const QString &, const QString &, int) {
        ++chosen;
        return QStringList{replacement};
    });
    EXPECT_TRUE(panel->menufun_replaceMedia());
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(chosen, 2);
    EXPECT_TRUE(childNames(media).contains(QStringLiteral("new.mp4"))) << childNames(media).join('|').toStdString();
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->find(keptGuid)) << "replaced by the chosen file";
}

// The group menu of every row of the library's group navigation, opened by a right click on the
// row: entries only for the groups the operator made. Against golden/library-group-menu.txt;
// re-recording: ZV_WRITE_GOLDEN=<this tree>/tests/surfaces/mediapanels/golden
// build-asan/bin/test_mediapanels --gtest_filter='LibraryPanel.*Golden*'
TEST_F(LibraryPanel, TheGroupMenuOfEveryNavigationRowMatchesTheGoldenTable)
{
    addGroup(manager->root(), QStringLiteral("标签1"), 128);
    settle();
    auto *navi = panel->findChild<ZGroupNaviWidget *>();
    ASSERT_TRUE(navi);
    QStringList lines;
    for (int row = 0; row < navi->count(); ++row) {
        const QString name = navi->groupNameAt(row);
        ZGroupNaviItem *item = naviItemOf(name);
        ZMediaGroup *group = manager->topGroupByName(name);
        ASSERT_TRUE(item && group) << name.toStdString();
        lines << QStringLiteral("## %1 (type %2)").arg(name).arg(group->groupType());
        if (!withNaviMenu(item, [&](QMenu *menu) { zvtest::describeMenu(menu, 0, &lines); }))
            lines << QStringLiteral("(no menu)");
    }
    zvtest::expectGoldenLines(QStringLiteral(ZV_SOURCE_ROOT "/tests/surfaces/mediapanels/golden/library-group-menu.txt"),
                              lines);
}

// The delete chosen in a row's group menu acts on that row's group, current or not: an empty group
// goes, one holding media stays after the library's notice.
TEST_F(LibraryPanel, TheDeleteOfARowsGroupMenuActsOnThatRowsGroup)
{
    addGroup(manager->root(), QStringLiteral("标签1"), 128);
    ZMediaGroup *held = addGroup(manager->root(), QStringLiteral("标签2"), 128);
    ASSERT_TRUE(manager->createFileItem(held, ZSafeObjectRegistry::createGuid(), 1, folder.filePath("held.mp4")));
    settle();
    auto *navi = panel->findChild<ZGroupNaviWidget *>();
    ASSERT_TRUE(navi);
    navi->selectGroupByName(media->name());
    settle();
    const auto choose = [&](const QString &name) {
        ZGroupNaviItem *item = naviItemOf(name);
        bool chosen = false;
        if (item)
            withNaviMenu(item, [&](QMenu *menu) { chosen = zvtest::chooseMenuEntry(menu, {QStringLiteral("删除")}); });
        settle();
        return chosen;
    };
    ASSERT_TRUE(choose(QStringLiteral("标签1")));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    settle();
    EXPECT_EQ(manager->topGroupByName(QStringLiteral("标签1")), nullptr);
    EXPECT_EQ(naviItemOf(QStringLiteral("标签1")), nullptr);

    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::Ok);
    ASSERT_TRUE(choose(QStringLiteral("标签2")));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_TRUE(seen.contains(QStringLiteral("删除标签"))) << seen.join(',').toStdString();
    EXPECT_EQ(manager->topGroupByName(QStringLiteral("标签2")), held);
    EXPECT_EQ(navi->currentGroupName(), QStringLiteral("标签2")) << "the row chosen became current";
}

// "重命名" of a row's group menu opens the row's editor (a double click does not: the library turns
// rename off for its rows), and the name typed there renames that row's group
TEST_F(LibraryPanel, TheRenameOfARowsGroupMenuRenamesThatRowsGroup)
{
    ZMediaGroup *group = addGroup(manager->root(), QStringLiteral("标签1"), 128);
    addGroup(manager->root(), QStringLiteral("标签2"), 128);
    settle();
    auto *navi = panel->findChild<ZGroupNaviWidget *>();
    ASSERT_TRUE(navi);
    navi->selectGroupByName(media->name());
    settle();
    ZGroupNaviItem *item = naviItemOf(QStringLiteral("标签1"));
    ASSERT_TRUE(item);
    QTest::mouseDClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    EXPECT_TRUE(item->editor()->isHidden()) << "a double click opened the editor";
    bool chosen = false;
    withNaviMenu(item, [&](QMenu *menu) { chosen = zvtest::chooseMenuEntry(menu, {QStringLiteral("重命名")}); });
    settle();
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(zvtest::waitUntil([&] { return item->editor()->isVisible(); }, 5000)) << "重命名 opened no editor";
    EXPECT_EQ(item->editor()->text(), QStringLiteral("标签1"));
    item->editor()->selectAll();
    item->editor()->insert(QStringLiteral("节目素材"));
    QTest::keyClick(item->editor(), Qt::Key_Return);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    settle();
    EXPECT_EQ(group->name(), QStringLiteral("节目素材"));
    EXPECT_EQ(manager->topGroupByName(QStringLiteral("标签1")), nullptr);
}
