#include <gtest/gtest.h>

#include <QTimer>
#include <QApplication>
#include <QDialog>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <memory>

#include "panelfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "zvqueuedcommands.h"
#include "base/core/izetacards.h"
#include "base/core/zconsttables.h"
#include "base/core/zmessageids.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "zvtestenv.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/dialogs/ztipdlg.h"

using menurows::shownIn;
using namespace paneltest;

namespace {

class ItemActions : public ListViewTest
{
protected:
    void show(ZMediaGroup *group)
    {
        view->setGroup(group, {});
        for (ZMediaNode *child : group->children()) {
            if (auto *sub = qobject_cast<ZMediaGroup *>(child)) {
                view->addGroupNode(sub, false);
                for (ZMediaNode *inner : sub->children())
                    view->addMediaItem(inner);
            } else {
                view->addMediaItem(child);
            }
        }
        view->setGroup(group, {});
    }
    void select(const QList<ZMediaNode *> &nodes)
    {
        for (ZMediaNode *node : nodes)
            static_cast<QTreeWidgetItem *>(view->rowOf(node))->setSelected(true);
    }
};

TEST_F(ItemActions, DeleteKeepsItemsInUseAndSaysSo)
{
    ZMediaItemBase *free = addClip(media, "free.mp4", "silent", 1);
    ZMediaItemBase *watched = addClip(media, "watched.mp4", "silent", 1);
    ZMediaGroup *folder = addGroup(media, "folder", media->groupType());
    ZMediaItemBase *inFolder = addClip(folder, "inner.mp4", "silent", 1);
    // The commands really delete what they remove
    const QString freeGuid = free->guid();
    const QString inFolderGuid = inFolder->guid();
    mediatest::Holder holder;
    watched->addWatcher(&holder);
    show(media);
    select({free, watched, folder});
    CommandPacks removals(ZPanelCommands::RemoveId);
    CommandPacks groupDeletes(ZPanelCommands::DeleteGroupId);
    int warned = 0;
    QObject scope; // the count's connection ends with the test's body
    QObject::connect(view->rowOf(free), &ZMediaDisplayWidget::willDelete, &scope, [&warned] { ++warned; });
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::Ok);
    view->rowOf(free)->menuExec(1387);
    EXPECT_EQ(warned, 1);
    EXPECT_TRUE(seen.contains(QStringLiteral("删除完成，其中所选对象中包含的已引用素材不支持删除!")))
        << seen.join('|').toStdString();
    QStringList removed;
    for (int i = 0; i < removals.count(); ++i)
        removed << removals.arg(i, 0).toString();
    EXPECT_TRUE(removed.contains(freeGuid));
    EXPECT_TRUE(removed.contains(inFolderGuid));
    EXPECT_FALSE(removed.contains(watched->guid())) << "an item with watchers stays";
    watched->removeWatcher(&holder);
}

TEST_F(ItemActions, DeleteWhileTestingAsksNothingAndLoadingItemsStay)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), true);
    ZMediaItemBase *watched = addClip(media, "watched.mp4", "silent", 1);
    ZMediaItemBase *loading = addClip(media, "loading.mp4", "silent", 1);
    mediatest::Holder holder;
    watched->addWatcher(&holder);
    show(media);
    loading->setInitState(2);
    select({watched, loading});
    CommandPacks removals(ZPanelCommands::RemoveId);
    view->rowOf(watched)->menuExec(1387);
    EXPECT_EQ(removals.count(), 0) << "a loading item whose file exists is left alone";
    loading->setSourceState(6);
    const QString loadingGuid = loading->guid();
    view->rowOf(watched)->menuExec(1387);
    ASSERT_EQ(removals.count(), 1);
    EXPECT_EQ(removals.arg(0, 0).toString(), loadingGuid);
    watched->removeWatcher(&holder);
}

TEST_F(ItemActions, PrePlanDeleteAsksFirst)
{
    ZMediaGroup *plans = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "plans", 8);
    ZPrePlanMediaItem *plan = addPrePlan(plans, "plan");
    view->setTreeWidgetType(ZMediaListContainer::PrePlanList);
    show(plans);
    select({plan});
    manager->setCurrentGroup(plans);
    CommandPacks removals(ZPanelCommands::RemoveId);
    int warned = 0;
    QObject scope; // the count's connection ends with the test's body
    QObject::connect(view->rowOf(plan), &ZMediaDisplayWidget::willDelete, &scope, [&warned] { ++warned; });
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::No);
    view->rowOf(plan)->menuExec(1387);
    EXPECT_TRUE(seen.contains(QStringLiteral("是否删除预案?"))) << seen.join('|').toStdString();
    EXPECT_EQ(warned, 0);
    EXPECT_EQ(removals.count(), 0);

    // While the key-picture group is current the question names the main key visual
    ZMediaGroup *kv = manager->createGroup(QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}"),
                                           QStringLiteral("主ZV"), 8,
                                           manager->topGroup(ZMediaManager::PrePlanGroupType), -1, false, true);
    manager->setCurrentGroup(kv);
    QStringList kvSeen;
    answerNextBox(&kvSeen, ZFrameDialog::No);
    view->rowOf(plan)->menuExec(1387);
    EXPECT_TRUE(kvSeen.contains(QStringLiteral("是否删除主KV?"))) << kvSeen.join('|').toStdString();
    EXPECT_EQ(warned, 0);

    manager->setCurrentGroup(plans);
    answerNextBox(nullptr, ZFrameDialog::Yes);
    const QString planGuid = plan->guid();
    view->rowOf(plan)->menuExec(1387);
    EXPECT_EQ(warned, 1);
    ASSERT_EQ(removals.count(), 1);
    EXPECT_EQ(removals.arg(0, 0).toString(), planGuid);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(view->rowOf(plan), nullptr) << "the deleted pre-plan's row is gone";
}

// A pre-plan removed while its delete question is open (a peer's command, a tablet): Yes then
// deletes nothing more and tells no one of a deletion
TEST_F(ItemActions, APrePlanRemovedWhileItsDeleteQuestionIsOpenIsLeftAlone)
{
    ZMediaGroup *plans = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "plans", 8);
    ZPrePlanMediaItem *plan = addPrePlan(plans, "plan");
    ZPrePlanMediaItem *other = addPrePlan(plans, "other");
    view->setTreeWidgetType(ZMediaListContainer::PrePlanList);
    show(plans);
    select({plan});
    manager->setCurrentGroup(plans);
    const QString planGuid = plan->guid();
    CommandPacks removals(ZPanelCommands::RemoveId);
    int warned = 0;
    QObject scope; // the count's connection ends with the test's body
    QObject::connect(view->rowOf(plan), &ZMediaDisplayWidget::willDelete, &scope, [&warned] { ++warned; });
    bool asked = false;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *box = dialog && dialog->isVisible() ? dialog->findChild<ZTipDlg *>() : nullptr;
        if (!box)
            return;
        answer.stop();
        asked = true;
        ASSERT_TRUE(manager->removeItem(plan));
        QCoreApplication::processEvents();
        box->button(ZFrameDialog::Yes)->click();
    });
    answer.start();
    view->rowOf(plan)->menuExec(1387);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->find(planGuid)) << "the pre-plan is gone";
    EXPECT_EQ(warned, 0) << "no deletion announced for a gone pre-plan";
    EXPECT_EQ(removals.count(), 0);
    EXPECT_TRUE(ZSafeObjectRegistry::instance()->find(other->guid())) << "the other pre-plan stays";
}

// The file browser's service on a bus of its own: records each ShowItems call.
// One Zeta input card with the given port names (the second port inactive); none for no names.
class InputCards : public IZetaCards
{
public:
    explicit InputCards(const QStringList &ports)
    {
        auto card = QSharedPointer<st_ZetaCardInfoStru>::create();
        for (int port = 0; port < ports.size(); ++port) {
            auto record = QSharedPointer<st_ZetaPort>::create();
            record->iPort = port;
            record->iActive = port == 1 ? 0 : 1;
            record->sName = ports.at(port);
            card->ports << record;
        }
        if (!ports.isEmpty())
            m_cards << card;
    }
    QList<QSharedPointer<st_ZetaCardInfoStru>> inputCards() override { return m_cards; }

private:
    QList<QSharedPointer<st_ZetaCardInfoStru>> m_cards;
};

// The cards installed while it lives (the hook owns them)
struct InstalledCards
{
    explicit InstalledCards(const QStringList &ports) { installZetaCards(new InputCards(ports)); }
    ~InstalledCards() { installZetaCards(nullptr); }
};

// "分割输入" on a clip makes the split group where the clip stood, with the clip first and its four
// pieces after it: named 输入1a … 输入2b while there is no Zeta input card, and named, enabled and
// shown from the card's ports once there is one
TEST_F(ItemActions, SplittingAClipMakesItsSplitGroupNamedFromTheInputCard)
{
    ZMediaItemBase *before = addClip(media, "before.mp4", "silent", 1);
    ZMediaItemBase *source = addClip(media, "quad.mp4", "silent", 1);
    ASSERT_TRUE(before && source);
    show(media);
    select({source});
    ZMediaDisplayWidget *row = view->rowOf(source);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(shownIn(view->rowOf(before)->menuRows(false), ZMenuId::SplitIntoInputs));
    ASSERT_TRUE(shownIn(row->menuRows(false), ZMenuId::SplitIntoInputs));
    row->menuExec(ZMenuId::SplitIntoInputs);
    auto *split = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(SPLITMEDIA_GROUP_ID));
    ASSERT_NE(split, nullptr) << "no split group was made";
    EXPECT_EQ(split->parentGroup(), media);
    EXPECT_EQ(split->indexInParent(), 1) << "the group takes the clip's place";
    ASSERT_EQ(split->childCount(), 5);
    EXPECT_EQ(split->children().first(), source);
    const auto pieces = [&] {
        QStringList names;
        for (int i = 1; i < split->childCount(); ++i) {
            auto *piece = qobject_cast<ZMediaItemBase *>(split->children().at(i));
            if (!piece)
                return QStringList{"not an item"};
            EXPECT_EQ(piece->splitParent(), source) << i;
            EXPECT_EQ(piece->guid(), ZMediaManager::splitPieceGuids().at(i - 1)) << i;
            names << piece->name() + (piece->isItemVisible() ? "" : " hidden") + (piece->isEnabled() ? "" : " off");
        }
        return names;
    };
    EXPECT_EQ(pieces(), QStringList::fromVector({QString::fromUtf8("输入1a"), QString::fromUtf8("输入1b"),
                                                 QString::fromUtf8("输入2a"), QString::fromUtf8("输入2b")}));
    EXPECT_TRUE(source->isItemVisible()) << "no card: nothing is hidden";
    // One split group: nothing else is offered for a split any more
    EXPECT_FALSE(shownIn(view->rowOf(before)->menuRows(false), ZMenuId::SplitIntoInputs));
    InstalledCards card({"HDMI1", "HDMI2", "DVI3", "SDI4"});
    manager->syncSplitInputs();
    EXPECT_EQ(pieces(), (QStringList{"HDMI1", "HDMI2 off", "DVI3", "SDI4"}));
    EXPECT_FALSE(source->isItemVisible()) << "no port claims the source";
}

class FileManagerRecorder : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId)
        shown += uris;
    }
};

// A private bus daemon with a recording file browser answering from a thread of its own.
class PrivateBus
{
public:
    PrivateBus()
    {
        daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!daemon.waitForStarted(5000) || !zvtest::waitUntil([&] { return daemon.canReadLine(); }, 5000))
            return;
        address = QString::fromLatin1(daemon.readLine()).trimmed();
        recorder = new FileManagerRecorder;
        recorder->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, recorder, &QObject::deleteLater);
        thread.start();
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("filemanager"));
        QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
        thread.quit();
        thread.wait();
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
    QStringList shown()
    {
        QStringList seen;
        QMetaObject::invokeMethod(recorder, [this, &seen] { seen = recorder->shown; }, Qt::BlockingQueuedConnection);
        return seen;
    }

    QProcess daemon;
    QThread thread;
    QString address;
    FileManagerRecorder *recorder = nullptr;
};

TEST(RevealFile, AsksTheFileBrowserOnTheBus)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    QDBusConnection caller = QDBusConnection::connectToBus(bus.address, QStringLiteral("caller"));
    ASSERT_TRUE(caller.isConnected());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a b.mp4"));

    // Nothing shown before a call
    EXPECT_TRUE(bus.shown().isEmpty());

    QDBusConnection service = QDBusConnection::connectToBus(bus.address, QStringLiteral("filemanager"));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), bus.recorder,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    EXPECT_TRUE(ZMediaDisplayWidget::revealFile(path, caller));
    EXPECT_TRUE(ZMediaDisplayWidget::revealFile(dir.path() + QStringLiteral("\\b.png"), caller));
    EXPECT_EQ(bus.shown(), QStringList({QUrl::fromLocalFile(path).toString(),
                                        QUrl::fromLocalFile(dir.path() + QStringLiteral("/b.png")).toString()}));
    EXPECT_FALSE(ZMediaDisplayWidget::revealFile(QString(), caller));
}

} // namespace

#include "test_itemactions.moc"
#include "menurows.h"
