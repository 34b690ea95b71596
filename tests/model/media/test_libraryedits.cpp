// Edits of the media library: replacing an item by a file, moving and copying groups and
// pre-plans, and splitting a source into pieces named from the Zeta inputs.
#include <QCoreApplication>
#include <QDir>

#include "kinds/items/soframes/cmdaddsoframes.h"
#include "mediafixture.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/st_zetaport.h"
#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zconsttables.h"
#include "base/core/zdatapack.h"
#include "drivers/devices/zetacardsmanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"

using namespace mediatest;

namespace {

// Keeps the item lists of message 1612 and the switch length seen while each arrives.
class LocateReceiver : public QObject
{
public:
    LocateReceiver() { ZMsgEngine::instance()->subscribe(this, ZMsg::RevealItems); }
    ~LocateReceiver() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<QList<ZMediaItemBase *>> lists;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto list = zmsg::read<ZMsg::RevealItems>(event))
            lists << *list;
    }
};

class LibraryEdits : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        preplans = manager->topGroup(ZMediaManager::PrePlanGroupType);
    }
    void TearDown() override
    {
        ZetaCardsManager::instance()->inputCards().clear();
        LibraryTest::TearDown();
    }

    static ZMediaItemBase *itemNamed(ZMediaNode *parent, const QString &name)
    {
        for (ZMediaNode *child : parent->children()) {
            auto *item = qobject_cast<ZMediaItemBase *>(child);
            if (item && item->name() == name)
                return item;
        }
        return nullptr;
    }

    ZMediaGroup *preplans = nullptr;
};

} // namespace

TEST_F(LibraryEdits, MovingAnItemOntoAnItemPutsItRightAfterIt)
{
    struct Case {
        QString moved;
        QString target;
        QStringList result;
    };
    const QList<Case> cases = {{"A", "B", {"B", "A", "C", "D"}},
                               {"A", "D", {"B", "C", "D", "A"}},
                               {"D", "B", {"A", "B", "D", "C"}},
                               {"C", "C", {"A", "B", "C", "D"}}};
    for (const Case &c : cases) {
        ZMediaGroup *group = addGroup(preplans, "row");
        for (const QString &name : {"A", "B", "C", "D"})
            addPrePlan(group, name);
        manager->pasteNodes(0, {itemNamed(group, c.moved)->guid()}, itemNamed(group, c.target)->guid());
        EXPECT_EQ(childNames(group), c.result) << c.moved.toStdString() << " onto " << c.target.toStdString();
        ASSERT_TRUE(manager->deleteGroup(group));
    }
}

TEST_F(LibraryEdits, MovingGroupsAndItemsBetweenGroups)
{
    ZMediaGroup *first = addGroup(preplans, "first");
    ZMediaGroup *inner = addGroup(first, "inner");
    ZMediaGroup *second = addGroup(preplans, "second");
    ZMediaGroup *third = addGroup(preplans, "third");
    ZPrePlanMediaItem *a = addPrePlan(first, "a");
    ZPrePlanMediaItem *x = addPrePlan(second, "x");
    addPrePlan(second, "y");
    // Onto itself, into its own subtree, and onto its own child: nothing moves.
    manager->pasteNodes(0, {first->guid()}, first->guid());
    manager->pasteNodes(0, {first->guid()}, inner->guid());
    EXPECT_EQ(childNames(preplans), (QStringList{"first", "second", "third"}));
    EXPECT_EQ(inner->parentNode(), first);
    // An item onto a group is appended; onto an item of another group it follows that item.
    manager->pasteNodes(0, {a->guid()}, third->guid());
    EXPECT_EQ(a->parentNode(), third);
    manager->pasteNodes(0, {a->guid()}, x->guid());
    EXPECT_EQ(childNames(second), (QStringList{"x", "a", "y"}));
    // A group onto a group follows it; onto an item it follows that item's group.
    manager->pasteNodes(0, {first->guid()}, third->guid());
    EXPECT_EQ(childNames(preplans), (QStringList{"second", "third", "first"}));
    manager->pasteNodes(0, {first->guid()}, x->guid());
    EXPECT_EQ(childNames(preplans), (QStringList{"second", "first", "third"}));
    // Unknown GUIDs and other modes do nothing.
    manager->pasteNodes(0, {ZSafeObjectRegistry::createGuid()}, third->guid());
    manager->pasteNodes(2, {first->guid()}, third->guid());
    EXPECT_EQ(childNames(preplans), (QStringList{"second", "first", "third"}));
}

TEST_F(LibraryEdits, CopiedPrePlansAreUnlinkedVisibleAndUniquelyNamed)
{
    ZMediaGroup *group = addGroup(preplans, "group");
    ZMediaGroup *other = addGroup(preplans, "other");
    ZPrePlanMediaItem *show = addPrePlan(group, "Show");
    addPrePlan(group, "tail");
    addPrePlan(other, QString::fromUtf8("Show副本-1"));
    manager->pasteNodes(1, {show->guid()}, other->guid());
    ASSERT_EQ(other->childCount(), 2);
    auto *copy = qobject_cast<ZPrePlanMediaItem *>(other->children().last());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, show);
    EXPECT_EQ(copy->name(), QString::fromUtf8("Show副本-2"));
    EXPECT_EQ(copy->cloneSource(), nullptr);
    EXPECT_TRUE(copy->isItemVisible());
    manager->pasteNodes(1, {show->guid()}, show->guid());
    EXPECT_EQ(childNames(group), (QStringList{"Show", QString::fromUtf8("Show副本-3"), "tail"}));
    // A copied group lands last among the target's siblings; files are not copied.
    manager->pasteNodes(1, {group->guid()}, other->guid());
    EXPECT_EQ(preplans->childCount(), 3);
    ZMediaItemBase *clip = addClip(media, "clip.mp4");
    manager->pasteNodes(1, {clip->guid()}, media->guid());
    EXPECT_EQ(media->childCount(), 1);
}

TEST_F(LibraryEdits, ATwoByTwoSplitMakesTheFixedPiecesAndASecondSplitDerivedOnes)
{
    ZMediaItemBase *source = addClip(media, "wall.mp4");
    const QList<ZMediaItemBase *> pieces = manager->splitIntoInputs(source, 2, 2, media);
    ASSERT_EQ(pieces.size(), 4);
    const QStringList expectedNames = {QString::fromUtf8("输入1a"), QString::fromUtf8("输入1b"),
                                       QString::fromUtf8("输入2a"), QString::fromUtf8("输入2b")};
    for (int k = 0; k < 4; ++k) {
        ZMediaItemBase *piece = pieces.at(k);
        EXPECT_EQ(piece->name(), expectedNames.at(k));
        EXPECT_EQ(piece->guid(), ZMediaManager::splitPieceGuids().at(k));
        EXPECT_EQ(piece->splitParent(), source);
        EXPECT_EQ(piece->parentNode(), media);
        EXPECT_EQ(piece->path(), source->path());
        const PointRect region = piece->region();
        const double x = (k / 2) * 960.0;
        const double y = (k % 2) * 540.0;
        EXPECT_DOUBLE_EQ(region.pt[0].x, x) << k;
        EXPECT_DOUBLE_EQ(region.pt[0].y, y) << k;
        EXPECT_DOUBLE_EQ(region.pt[3].x, x + 960.0) << k;
        EXPECT_DOUBLE_EQ(region.pt[3].y, y + 540.0) << k;
    }
    // The source lists its pieces in its pack.
    ZDataPack pack;
    source->writePack(pack);
    ASSERT_NE(pack.childByName("split").name(), "unkown");
    EXPECT_EQ(pack.childByName("split").value("value").toString().count(';'), 4);

    ZMediaItemBase *other = addClip(media, "other.mp4");
    const QStringList derived = ZMediaManager::splitPieceGuidsFor(other->guid(), 4);
    EXPECT_EQ(derived, ZMediaManager::splitPieceGuidsFor(other->guid(), 4));
    const QList<ZMediaItemBase *> second = manager->splitIntoInputs(other, 2, 2, media);
    ASSERT_EQ(second.size(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(second.at(k)->guid(), derived.at(k));
        EXPECT_FALSE(ZMediaManager::splitPieceGuids().contains(derived.at(k)));
    }
    EXPECT_EQ(manager->splitIntoInputs(nullptr, 2, 2, media).size(), 0);
}

TEST_F(LibraryEdits, LargeGridsGetDerivedGuidsAndPiecesComeBackFromTheirRecords)
{
    ZMediaItemBase *source = addClip(media, "big.mp4");
    const QList<ZMediaItemBase *> pieces = manager->splitIntoInputs(source, 5, 5, media);
    ASSERT_EQ(pieces.size(), 25);
    EXPECT_EQ(pieces.last()->name(), QString::fromUtf8("输入5e"));
    EXPECT_EQ(pieces.first()->guid(), ZMediaManager::splitPieceGuidsFor(source->guid(), 25).first());
    EXPECT_NE(pieces.first()->guid(), ZMediaManager::splitPieceGuids().first());
    PointRect region = PointRect{};
    region.pt[1].x = region.pt[3].x = 100;
    region.pt[2].y = region.pt[3].y = 50;
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZMediaItemBase *piece = manager->createSplitPiece(guid, "piece", source, region);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->guid(), guid);
    EXPECT_EQ(piece->name(), "piece");
    EXPECT_EQ(piece->splitParent(), source);
    EXPECT_TRUE(piece->isSplitChild());
    EXPECT_DOUBLE_EQ(piece->region().pt[3].x, 100);
    EXPECT_EQ(manager->createSplitPiece(ZSafeObjectRegistry::createGuid(), "none", nullptr, region), nullptr);
}

TEST_F(LibraryEdits, TheSplitGroupTakesTheZetaInputNames)
{
    ZMediaGroup *split = manager->createGroup(SPLITMEDIA_GROUP_ID, "split", 1, media, -1, false, true);
    ASSERT_NE(split, nullptr);
    for (int i = 0; i < 6; ++i)
        addPrePlan(split, QString("child%1").arg(i));
    auto card = QSharedPointer<st_ZetaCardInfoStru>::create();
    for (int port = 0; port < 4; ++port) {
        auto record = QSharedPointer<st_ZetaPort>::create();
        record->iCard = 0;
        record->iPort = port;
        record->iActive = port == 1 ? 0 : 1;
        record->sName = QString("port%1").arg(port);
        record->sDisplayName = port == 2 ? QString("shown") : QString();
        card->ports << record;
    }
    auto output = QSharedPointer<st_ZetaCardInfoStru>::create();
    output->iCardType = 1;
    auto stray = QSharedPointer<st_ZetaPort>::create();
    stray->iPort = 0;
    stray->sName = "output";
    output->ports << stray;
    ZetaCardsManager::instance()->inputCards() << card << output;
    manager->syncSplitInputs();
    QStringList seen;
    QList<bool> visible;
    QList<bool> enabled;
    for (ZMediaNode *child : split->children()) {
        auto *item = static_cast<ZMediaItemBase *>(child);
        seen << item->name();
        visible << item->isItemVisible();
        enabled << item->isEnabled();
    }
    EXPECT_EQ(seen, (QStringList{"child0", "port0", "port1", "shown", "port3", "child5"}));
    EXPECT_EQ(visible, (QList<bool>{false, true, true, true, true, false}));
    EXPECT_EQ(enabled.mid(1, 4), (QList<bool>{true, false, true, true}));
}

TEST_F(LibraryEdits, ReplacingByAFileOfTheGroupReusesItsItem)
{
    ZMediaItemBase *old = addClip(media, "old.mp4");
    ZMediaItemBase *present = addClip(media, "present.mp4");
    auto *playlist = new ZPlayListMediaItem(ZSafeObjectRegistry::createGuid(), "list");
    playlist->setEntryGuids({old->guid(), present->guid(), old->guid()});
    manager->topGroup(ZMediaManager::PlaylistGroupType)->addChild(playlist, -1, false);
    ASSERT_TRUE(manager->registerCreatedItem(playlist));
    playlist->watch(old);
    ZConfiger::instance()->setConfigValue("SwitchEffLen", 500);
    LocateReceiver located;
    const QString oldGuid = old->guid();
    const int before = manager->itemCount();
    QString backslashed = present->path();
    backslashed.replace('/', '\\');
    manager->replaceMediaItem(old, backslashed, ZSafeObjectRegistry::createGuid(), {});
    EXPECT_EQ(manager->itemCount(), before);
    EXPECT_EQ(located.lists, (QList<QList<ZMediaItemBase *>>{{present}}));
    EXPECT_EQ(playlist->entryGuids(), (QStringList{present->guid(), present->guid(), present->guid()}));
    EXPECT_EQ(ZConfiger::instance()->getConfigInt("SwitchEffLen"), 500);
    // Nothing watches the old item any more: it leaves the library.
    ASSERT_TRUE(waitFor([oldGuid] { return ZSafeObjectRegistry::instance()->find(oldGuid) == nullptr; }));
}

TEST_F(LibraryEdits, ReplacingByANewFileAddsItInTheOldPlace)
{
    addClip(media, "first.mp4");
    ZMediaItemBase *old = addClip(media, "old.mp4");
    addClip(media, "last.mp4");
    const QString fresh = makeClip("fresh.mp4", "silent");
    const QString guid = ZSafeObjectRegistry::createGuid();
    LocateReceiver located;
    Holder user;
    user.watch(old);
    manager->replaceMediaItem(old, fresh, guid, {});
    auto *made = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->initState(), 2);
    EXPECT_EQ(childNames(media), (QStringList{"first.mp4", "fresh.mp4", "old.mp4", "last.mp4"}));
    // The add command that makes it announces it, then the replacement does.
    EXPECT_EQ(located.lists, (QList<QList<ZMediaItemBase *>>{{made}, {made}}));
    // The old item stays while it is watched.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(itemNamed(media, "old.mp4"), old);
    const QString oldGuid = old->guid();
    user.unwatch(old);
    ASSERT_TRUE(waitFor([oldGuid] { return ZSafeObjectRegistry::instance()->find(oldGuid) == nullptr; }));
    // No item to replace: the message still goes out, with nothing in it.
    manager->replaceMediaItem(nullptr, fresh, ZSafeObjectRegistry::createGuid(), {});
    EXPECT_EQ(located.lists.last(), (QList<ZMediaItemBase *>{nullptr}));
}

// The users' replacement runs the event loop, where the old item's queued removal may run: the
// replacement reads it no more afterwards
TEST_F(LibraryEdits, AnItemRemovedWhileItsUsersAreReplacedIsNotReadAgain)
{
    ZMediaItemBase *old = addClip(media, "old.mp4");
    const QString fresh = makeClip("fresh.mp4", "silent");
    const QString guid = ZSafeObjectRegistry::createGuid();
    const QString oldGuid = old->guid();
    LocateReceiver located;
    const QMetaObject::Connection removal =
        QObject::connect(manager, &ZMediaManager::replaceInUsersRequested, manager,
                         [this](ZMediaItemBase *item, ZMediaItemBase *, const QMap<QString, QString> &) {
                             EXPECT_TRUE(manager->removeItem(item));
                         });
    manager->replaceMediaItem(old, fresh, guid, {});
    QObject::disconnect(removal);
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(oldGuid), nullptr);
    auto *made = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(located.lists.last(), QList<ZMediaItemBase *>{made});
}

TEST_F(LibraryEdits, ReplacingMovesThePrePlansThatShowTheOldItem)
{
    ZMediaItemBase *old = addClip(media, "shown.mp4");
    const QString fresh = makeClip("fresh.mp4", "silent");
    // Programs, one program, its layer list, a layer and the file item that shows the clip
    ZDataPack file;
    file.setName("file");
    file.setValue("resourceid", old->guid());
    file.setValue("name", old->name());
    ZDataPack layer;
    layer.setName("layer");
    layer.appendChild(file);
    ZDataPack layers;
    layers.setName("layers");
    layers.appendChild(layer);
    ZDataPack program;
    program.setName("program");
    program.appendChild(layers);
    ZDataPack programs;
    programs.setName("programs");
    programs.appendChild(program);
    ZPrePlanMediaItem *preplan = addPrePlan(preplans, "scene");
    ASSERT_NE(preplan, nullptr);
    preplan->setPacks(programs, false);
    ASSERT_TRUE(old->watchers().contains(preplan)) << "the pre-plan watches what it shows";

    const QString oldGuid = old->guid();
    const QString guid = ZSafeObjectRegistry::createGuid();
    manager->replaceMediaItem(old, fresh, guid, {});
    ASSERT_NE(manager->findItem(guid), nullptr);
    const QList<ZDataPack> files = preplan->storedFilePacks();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.at(0).value("resourceid").toString(), guid);
    EXPECT_EQ(files.at(0).value("name").toString(), "fresh.mp4");
    // Nothing shows the old item any more: it leaves the library
    ASSERT_TRUE(waitFor([oldGuid] { return ZSafeObjectRegistry::instance()->find(oldGuid) == nullptr; }));
}

TEST_F(LibraryEdits, AnImageSequenceIsReplacedByASequenceAtItsRate)
{
    QStringList folders;
    for (const char *name : {"frames old", "frames new"}) {
        ASSERT_TRUE(QDir(folder.path()).mkpath(name));
        const QString path = folder.filePath(name);
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x36:rate=5", "-frames:v", "3",
                               path + "/frame%03d.png"}));
        folders << path;
    }
    const QString oldGuid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddSOFrames(oldGuid, folders.at(0), 12, media)));
    auto *old = qobject_cast<ZSOFramesMediaItem *>(manager->findItem(oldGuid));
    ASSERT_NE(old, nullptr);
    const QString guid = ZSafeObjectRegistry::createGuid();
    manager->replaceMediaItem(old, folders.at(1), guid, {});
    auto *made = qobject_cast<ZSOFramesMediaItem *>(manager->findItem(guid));
    ASSERT_NE(made, nullptr) << "a folder is no file";
    EXPECT_EQ(made->fps(), 12);
    EXPECT_EQ(made->path(), folders.at(1));
    EXPECT_EQ(made->parentGroup(), media);
}
