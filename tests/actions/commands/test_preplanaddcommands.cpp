// Pre-plans added to the library and bound to keys through commands, as peers rebuild them.

#include <QCoreApplication>

#include "../../model/project/projecttestutil.h"
#include "actions/commands/cmdaddmainkv.h"
#include "actions/commands/cmdaddpreplanex.h"
#include "actions/commands/cmdaddpreplanremote.h"
#include "actions/commands/cmdbindmainkv.h"
#include "actions/commands/cmdkvshortcutbind.h"
#include "actions/commands/cmdkvshortcutbind2.h"
#include "showfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zconsttables.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/preplan/zpreplanshortcuts.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"

using namespace CmdImpl::Preplan;

namespace preplanaddtest {

class PreplanAddTest : public showtest::ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        ZMediaManager *media = ZMediaManager::instance();
        media->createDefaultGroups(false);
        hidden = media->topGroup(ZMediaManager::TemporaryGroupType);
        shown = media->createGroup(ZSafeObjectRegistry::createGuid(), "组", 0x20, media->root(), -1, true, true);
        other = media->createGroup(ZSafeObjectRegistry::createGuid(), "组2", 0x20, media->root(), -1, true, true);
    }
    void TearDown() override
    {
        for (auto it = g_KVShortcutItems.begin(); it != g_KVShortcutItems.end(); ++it)
            it.value().clear();
        ShowTest::TearDown();
        ZMediaManager *media = ZMediaManager::instance();
        for (ZMediaGroup *top : media->topGroups())
            media->deleteGroup(top);
        QCoreApplication::sendPostedEvents();
    }
    // The command as a peer rebuilds and runs it; its result.
    static QVariant runRebuilt(const ZCMD::ZCommandBase &sent, ZCMD::ZCommandPtr *rebuilt = nullptr)
    {
        const ZCMD::ZCommandPtr command = ZCMD::createCommand(sent.type(), ZDataPack::fromByteArray(sent.pack().toByteArray()));
        EXPECT_TRUE(command);
        if (!command)
            return QVariant();
        EXPECT_EQ(command->type(), sent.type());
        ZCMD::ZCommandManager::instance()->executeReceived(command, {QStringLiteral("master"), 2, true});
        if (rebuilt)
            *rebuilt = command;
        return command->getResult();
    }
    static ZDataPack recordPack(const QString &guid, const QString &name, const ZDataPack &program)
    {
        st_PreplanMediaStru record;
        record.resourceid = guid;
        record.name = name;
        record.programs.appendChild(program);
        ZDataPack pack;
        pack.setName("PrePlan");
        record.pack(pack);
        return pack;
    }
    static ZPrePlanMediaItem *preplanOf(const QString &guid)
    {
        return dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(guid));
    }
    static QList<ZPrePlanMediaItem *> preplansIn(ZMediaGroup *group)
    {
        QList<ZPrePlanMediaItem *> found;
        for (ZMediaNode *child : group->children()) {
            if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(child))
                found << preplan;
        }
        return found;
    }

    ZMediaGroup *shown = nullptr;
    ZMediaGroup *other = nullptr;
    ZMediaGroup *hidden = nullptr;
};

} // namespace preplanaddtest

using namespace preplanaddtest;

TEST_F(PreplanAddTest, AddPreplanExPlacesTheRecordInItsGroupUnderItsGuid)
{
    const QString first = ZSafeObjectRegistry::createGuid();
    const QString second = ZSafeObjectRegistry::createGuid();
    showtest::Probe probe{1275, 1601};
    const QVariant made = runRebuilt(AddPreplanEx(shown->guid(), recordPack(first, "预案1", storedPack("a", {})), -1));
    ZPrePlanMediaItem *preplan = preplanOf(first);
    ASSERT_NE(preplan, nullptr);
    EXPECT_EQ(made.value<QObject *>(), preplan);
    EXPECT_EQ(preplan->name(), "预案1");
    EXPECT_EQ(preplan->preplanRecord()->programs.childCount(), 1);
    EXPECT_EQ(probe.count(1601), 1);
    EXPECT_EQ(probe.count(1275), 1) << "a pre-plan in view becomes the current item";

    // Position 0 puts the second first; a position far past the end appends
    runRebuilt(AddPreplanEx(shown->guid(), recordPack(second, "预案2", storedPack("b", {})), 0));
    const QString third = ZSafeObjectRegistry::createGuid();
    runRebuilt(AddPreplanEx(shown->guid(), recordPack(third, "预案3", storedPack("c", {})), 40));
    EXPECT_EQ(preplansIn(shown), (QList<ZPrePlanMediaItem *>{preplanOf(second), preplan, preplanOf(third)}));

    // The same GUID again, or a group that is gone, makes nothing
    EXPECT_FALSE(runRebuilt(AddPreplanEx(shown->guid(), recordPack(first, "again", storedPack("a", {})), -1)).isValid());
    EXPECT_FALSE(runRebuilt(AddPreplanEx(ZSafeObjectRegistry::createGuid(),
                                         recordPack(ZSafeObjectRegistry::createGuid(), "x", storedPack("x", {})), -1))
                     .isValid());
    EXPECT_EQ(preplansIn(shown).size(), 3);
}

TEST_F(PreplanAddTest, AddPreplanExIntoTheHiddenLibraryTakesNoPictureAndIsNotAnnounced)
{
    ASSERT_NE(hidden, nullptr);
    showtest::Probe probe{1275};
    const QString guid = ZSafeObjectRegistry::createGuid();
    const AddPreplanEx command(hidden->guid(), recordPack(guid, "A-1", storedPack("a", {})), -1);
    EXPECT_TRUE(command.picture().isNull()) << "no still for a group out of view";
    runRebuilt(command);
    ASSERT_NE(preplanOf(guid), nullptr);
    EXPECT_TRUE(preplanOf(guid)->inHiddenGroup());
    EXPECT_EQ(probe.count(1275), 0);
}

TEST_F(PreplanAddTest, AddPreplanRemoteRebuildsMissingPreplansInTheirOwnGroups)
{
    const QString a = ZSafeObjectRegistry::createGuid();
    const QString b = ZSafeObjectRegistry::createGuid();
    runRebuilt(AddPreplanEx(shown->guid(), recordPack(a, "甲", storedPack("a", {})), -1));
    runRebuilt(AddPreplanEx(other->guid(), recordPack(b, "乙", storedPack("b", {})), -1));
    const AddPreplanRemote sent({a, ZSafeObjectRegistry::createGuid(), b});
    EXPECT_EQ(sent.groupGuid(), other->guid()) << "the last pre-plan's group, for older peers";
    EXPECT_EQ(sent.pictures().size(), 2) << "a GUID of nothing is skipped";

    // On this host both exist: nothing changes
    runRebuilt(sent);
    EXPECT_EQ(preplansIn(shown).size(), 1);
    EXPECT_EQ(preplansIn(other).size(), 1);

    // A host without them makes each in its own group
    ZMediaManager::instance()->removeItem(preplanOf(a));
    ZMediaManager::instance()->removeItem(preplanOf(b));
    ASSERT_EQ(preplanOf(a), nullptr);
    runRebuilt(sent);
    ASSERT_NE(preplanOf(a), nullptr);
    ASSERT_NE(preplanOf(b), nullptr);
    EXPECT_EQ(preplanOf(a)->parentGroup(), shown);
    EXPECT_EQ(preplanOf(b)->parentGroup(), other);
    EXPECT_EQ(preplanOf(a)->name(), "甲");
}

TEST_F(PreplanAddTest, AddMainKvStoresTheCurrentProgramAsAMainPicturePreplan)
{
    ZDataPack pack;
    const QString guid = ZSafeObjectRegistry::createGuid();
    pack.setValue(ZDataPack::indexedKey(0), "主KV1");
    pack.setValue(ZDataPack::indexedKey(1), guid);
    pack.setValue(ZDataPack::indexedKey(2), shown->guid());
    pack.setValue(ZDataPack::indexedKey(3), true);
    pack.setValue(ZDataPack::indexedKey(5), false);
    pack.setValue(ZDataPack::indexedKey(6), "{nullptr_guid}");

    // No current program: nothing
    ZProgramItem *program = makeProgram("节目");
    program->open(output, true);
    ZStageItem *stage = program->renderStage();
    ASSERT_NE(stage, nullptr);
    ZStageManager::instance()->setCurrentStage(stage);
    stage->setRenderCanvas(nullptr);
    ASSERT_EQ(ZProgramManager::instance()->currentProgram(), nullptr);
    EXPECT_FALSE(runRebuilt(AddMainKV(pack)).isValid());
    EXPECT_EQ(preplanOf(guid), nullptr);

    stage->setRenderCanvas(program->renderCanvas());
    ASSERT_EQ(ZProgramManager::instance()->currentProgram(), program);
    showtest::Probe probe{1275};
    const QVariant made = runRebuilt(AddMainKV(pack));
    ZPrePlanMediaItem *preplan = preplanOf(guid);
    ASSERT_NE(preplan, nullptr);
    EXPECT_EQ(made.value<QObject *>(), preplan);
    EXPECT_EQ(preplan->createType(), 2) << "the kind flag true makes a picture KV";
    EXPECT_EQ(preplan->parentGroup(), shown);
    EXPECT_EQ(preplan->preplanRecord()->programs.childCount(), 1);
    EXPECT_GE(preplan->kvShortcut(), 0) << "a free main-KV key";
    EXPECT_EQ(probe.count(1275), 1);

    // A group that is gone fails the precondition
    ZDataPack lost = pack.clone();
    lost.setValue(ZDataPack::indexedKey(1), ZSafeObjectRegistry::createGuid());
    lost.setValue(ZDataPack::indexedKey(2), ZSafeObjectRegistry::createGuid());
    AddMainKV orphan(lost);
    EXPECT_FALSE(orphan.canExecute());
    stage->setRenderCanvas(nullptr);
    preplan->bindKvShortcut(-1);
}

TEST_F(PreplanAddTest, BindMainKvBindsMovesNothingTakenAndUnbinds)
{
    ZPrePlanMediaItem *first = makePreplan({storedPack("a", {})});
    ZPrePlanMediaItem *second = makePreplan({storedPack("b", {})});
    runRebuilt(BindMainKV(first, "Ctrl+F7"));
    EXPECT_EQ(first->shortcut(), "Ctrl+F7");
    EXPECT_FALSE(prePlanShortcutKey(first->guid()).isEmpty());

    // Taken: a peer leaves the second one as it was, silently
    runRebuilt(BindMainKV(second, "Ctrl+F7"));
    EXPECT_TRUE(second->shortcut().isEmpty());
    EXPECT_EQ(first->shortcut(), "Ctrl+F7");
    // Run here, the user learns who holds the key
    {
        first->rename(QStringLiteral("甲"), false);
        projecttest::TipAnswerer tips;
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new BindMainKV(second, "Ctrl+F7")));
        EXPECT_EQ(tips.seen, QStringList{"提示|快捷键已被甲占用!"});
        EXPECT_EQ(tips.shapes, QStringList{"Close|Close"});
        EXPECT_TRUE(second->shortcut().isEmpty());
    }
    // Binding its own key again keeps it
    runRebuilt(BindMainKV(first, "Ctrl+F7"));
    EXPECT_EQ(first->shortcut(), "Ctrl+F7");

    runRebuilt(BindMainKV(first, QString()));
    EXPECT_TRUE(first->shortcut().isEmpty());
    EXPECT_TRUE(prePlanShortcutKey(first->guid()).isEmpty());
    runRebuilt(BindMainKV(second, "Ctrl+F7"));
    EXPECT_EQ(second->shortcut(), "Ctrl+F7") << "the freed key can be bound";
    second->setShortcut(QString());
}

TEST_F(PreplanAddTest, KvShortcutBindMovesTheKeyUnderBothIds)
{
    ZPrePlanMediaItem *first = makePreplan({storedPack("a", {})});
    ZPrePlanMediaItem *second = makePreplan({storedPack("b", {})});
    showtest::Probe probe{1707};
    runRebuilt(KVShortCutBind(first, 1));
    EXPECT_EQ(first->kvShortcut(), 1);
    EXPECT_EQ(mainKvPrePlan("Alt+2"), first);

    ZCMD::ZCommandPtr rebuilt;
    runRebuilt(KVShortCutBind2(second, 1), &rebuilt);
    EXPECT_EQ(rebuilt->type(), 320);
    EXPECT_EQ(second->kvShortcut(), 1);
    EXPECT_EQ(first->kvShortcut(), -1) << "the key moved";
    EXPECT_EQ(mainKvPrePlan("Alt+2"), second);

    runRebuilt(KVShortCutBind(second, 7));
    EXPECT_EQ(second->kvShortcut(), -1) << "a number without a key clears it";
    EXPECT_EQ(mainKvPrePlan("Alt+2"), nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(probe.count(1707), 3);
}
