#include <gtest/gtest.h>

#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediadeletegroup.h"
#include "actions/media/cmdmediamovenodes.h"
#include "actions/media/cmdmediaremove.h"
#include "actions/media/cmdmediarename.h"
#include "actions/media/cmdmediarenamegroup.h"
#include "actions/media/cmdmediareplacemedia.h"
#include "actions/media/cmdmediaviscidity.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace mediacmdtest {
namespace {

class MediaNodeCommands : public MediaCommandTest
{
protected:
    void SetUp() override
    {
        MediaCommandTest::SetUp();
        group = addGroup(media, "g", 1);
        for (const char *name : {"A", "B", "C", "X", "Y"})
            nodes[name] = addPrePlan(group, name);
    }
    void move(const QStringList &names, const QString &target, int placement)
    {
        QStringList guids;
        for (const QString &name : names)
            guids << guidOf(name);
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::MoveMediaNodes(guids, guidOf(target), placement)));
    }
    QString guidOf(const QString &name) const
    {
        if (name == QLatin1String("g"))
            return group->guid();
        return nodes.contains(name) ? nodes.value(name)->guid() : name;
    }

    ZMediaGroup *group = nullptr;
    QMap<QString, ZMediaItemBase *> nodes;
};

TEST_F(MediaNodeCommands, MovesPlaceBeforeIntoAndAfterReadingTheTargetAfterTheDetach)
{
    const struct
    {
        QStringList moved;
        QString target;
        int placement;
        QStringList expected;
    } cases[] = {
        {{"A"}, "B", 3, {"B", "A", "C", "X", "Y"}},
        {{"C", "A"}, "B", 1, {"C", "A", "B", "X", "Y"}},
        {{"A", "B", "C"}, "X", 3, {"X", "A", "B", "C", "Y"}},
        {{"A", "B"}, "Y", 0, {"C", "X", "A", "B", "Y"}},
        {{"A"}, "A", 3, {"A", "B", "C", "X", "Y"}},
        {{"A", "{0000DEAD-0000-0000-0000-000000000000}"}, "Y", 3, {"B", "C", "X", "Y", "A"}},
        {{"B"}, "A", 2, {"B", "A", "C", "X", "Y"}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.moved.join(',').toStdString() + " -> " + each.target.toStdString());
        // Back to A..Y
        move({"A", "B", "C", "X", "Y"}, "g", 2);
        ASSERT_EQ(mediatest::childNames(group), (QStringList{"A", "B", "C", "X", "Y"}));
        move(each.moved, each.target, each.placement);
        EXPECT_EQ(mediatest::childNames(group), each.expected);
    }
}

TEST_F(MediaNodeCommands, AMovePostsItsBracketOnceAndRedrawsEachGroupOnce)
{
    ZMediaGroup *other = addGroup(media, "h", 1);
    int redraws = 0;
    // The count's connection ends with this test's body, before the fixture clears the library
    QObject scope;
    QObject::connect(group, &ZMediaNode::childrenChanged, &scope, [&redraws] { ++redraws; });
    mediatest::Recorder recorder{1609, 1610, 1618, 1619};
    move({"A", "B"}, other->guid(), 2);
    move({}, "A", 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.ids(), (QList<int>{1618, 1619, 1618, 1619})) << "no detach or attach messages";
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(mediatest::childNames(other), (QStringList{"A", "B"}));
}

TEST_F(MediaNodeCommands, WithoutATargetItemsGoToTheEndOfTheirTopGroupAndNestedGroupsStay)
{
    ZMediaGroup *inner = addGroup(group, "inner", 1);
    ZPrePlanMediaItem *deep = addPrePlan(inner, "deep");
    move({deep->guid(), inner->guid(), "A"}, QString(), 1);
    EXPECT_EQ(deep->parentNode(), media);
    EXPECT_EQ(media->children().last(), nodes.value("A"));
    EXPECT_EQ(inner->parentNode(), group) << "a nested group stays";
    move({group->guid()}, QString(), 1);
    EXPECT_EQ(media->children().last(), group) << "a group right below its top group goes to the end";
}

TEST_F(MediaNodeCommands, AGroupIsNeverMovedIntoItselfOrBelow)
{
    ZMediaGroup *inner = addGroup(group, "inner", 1);
    move({group->guid()}, inner->guid(), 2);
    move({group->guid()}, group->guid(), 2);
    move({group->guid()}, "A", 3);
    EXPECT_EQ(group->parentNode(), media);
    EXPECT_EQ(inner->parentNode(), group);
}

TEST_F(MediaNodeCommands, AddGroupTakesAKnownGuidAndMakesTopGroupsForAnEmptyParent)
{
    const QVariant known = ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::Media::AddGroup(group->guid(), "other", 8, media->guid(), 0, false, true)));
    EXPECT_EQ(known.value<QObject *>(), group);
    EXPECT_EQ(group->name(), QStringLiteral("g"));
    EXPECT_EQ(group->acceptTypes(), 0xFCFBFF);

    const QString guid = ZSafeObjectRegistry::createGuid();
    auto *top = qobject_cast<ZMediaGroup *>(ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddGroup(
        guid, "标签1", 1, QString(), -1, false, true))).value<QObject *>());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->parentNode(), manager->root());
    EXPECT_EQ(top->guid(), guid);
}

TEST_F(MediaNodeCommands, PastedPrePlanCopiesAreNumbered)
{
    ZMediaGroup *target = addGroup(media, "t", 8);
    for (int i = 0; i < 2; ++i) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::Media::Viscidity(1, {nodes.value("A")->guid()}, target->guid())));
    }
    EXPECT_EQ(mediatest::childNames(target), (QStringList{"A副本-1", "A副本-2"}));
}

TEST_F(MediaNodeCommands, ReplayedEditsGiveTheSameTree)
{
    using namespace CmdImpl::Media;
    client.sent.clear();
    const QString top = ZSafeObjectRegistry::createGuid();
    const QString sub = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new AddGroup(top, "top", 1, media->guid(), -1, false, true)));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new AddGroup(sub, "sub", 1, top, 0, false, true)));
    QStringList paths;
    QStringList guids;
    for (const char *name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4"}) {
        paths << makeClip(name, "silent");
        guids << ZSafeObjectRegistry::createGuid();
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new AddFile(top, paths, guids, -1)));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Rename(guids.at(0), "A2")));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new RenameGroup(sub, "sub2")));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new MoveMediaNodes({guids.at(3), guids.at(1)}, sub, 2)));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new MoveMediaNodes({guids.at(2)}, guids.at(0), 1)));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new DeleteGroup(ZSafeObjectRegistry::createGuid())));
    drainPosted();
    const QString after = tree(findGroupOf(top)).join('\n');
    ASSERT_EQ(client.sent.size(), 8);

    resetLibrary();
    ASSERT_FALSE(findGroupOf(top));
    replayRecorded();
    ZMediaGroup *replayed = findGroupOf(top);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->parentNode(), media);
    EXPECT_EQ(tree(replayed).join('\n').toStdString(), after.toStdString());
}

TEST_F(MediaNodeCommands, RemoveTakesAnIdleItemOutAndIgnoresAGoneOne)
{
    ZMediaItemBase *clip = addClip(group, "gone.mp4");
    ASSERT_TRUE(clip);
    const QString guid = clip->guid();
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::Remove(guid)));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(manager->findItem(guid), nullptr);
    const QStringList before = tree(manager->root());
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::Remove(guid)));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::Remove(group->guid())));
    EXPECT_EQ(tree(manager->root()), before) << "a gone item and a group are left alone";
}

TEST_F(MediaNodeCommands, ReplaceMediaGivesEveryHostTheSameNewItem)
{
    ZMediaItemBase *old = addClip(group, "old.mp4");
    ASSERT_TRUE(old);
    const QString path = makeClip("new.mp4", "silent");
    auto command = QSharedPointer<CmdImpl::Media::ReplaceMedia>::create(old->guid(), path);
    mediatest::Recorder recorder{1612};
    ZConfiger *config = ZConfiger::instance();
    const int lengthBefore = config->getConfigInt("SwitchEffLen");
    config->setConfigValue("SwitchEffLen", 700);
    QList<int> lengths;
    const QMetaObject::Connection watch = QObject::connect(config, &ZConfiger::configChanged, [&](const QStringList &keys) {
        if (keys.contains("SwitchEffLen"))
            lengths << config->getConfigInt("SwitchEffLen");
    });
    ZCMD::executeCommand(command);
    QObject::disconnect(watch);
    config->setConfigValue("SwitchEffLen", lengthBefore);
    EXPECT_EQ(lengths, (QList<int>{0, 700})) << "the programs swap without a transition, then the length is back";
    ZMediaItemBase *fresh = manager->findItem(command->newGuid());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->path(), path);
    EXPECT_EQ(group->indexOfChild(fresh), group->indexOfChild(old) - 1) << "in the old item's place";
    EXPECT_GE(recorder.count(1612), 1);
}

} // namespace
} // namespace mediacmdtest
