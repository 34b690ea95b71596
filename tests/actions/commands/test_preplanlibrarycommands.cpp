// Pre-plan cut durations and time-code settings as commands, rebuilt by peers from their packs.

#include <QSignalSpy>

#include "actions/commands/cmdmodifypreplanattr.h"
#include "actions/commands/cmdmodifypreplanefftime.h"
#include "actions/commands/cmdmodifypreplantimcodeloop.h"
#include "actions/commands/cmdmodifypreplantimcodesend.h"
#include "actions/commands/cmdupdatepreplan.h"
#include "commandfixture.h"
#include "showfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediatypes.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

using namespace CmdImpl::Preplan;

namespace librarycmdtest {

class PreplanLibraryTest : public showtest::ShowTest
{
protected:
    // Runs the command's pack as a peer rebuilds it.
    static void runRebuilt(const ZCMD::ZCommandBase &sent)
    {
        const ZCMD::ZCommandPtr command = ZCMD::createCommand(sent.type(), sent.pack().clone());
        ASSERT_TRUE(command);
        ASSERT_EQ(command->type(), sent.type());
        ZCMD::ZCommandManager::instance()->executeReceived(command, {QStringLiteral("master"), 2, true});
    }
    static const st_PreplanMediaStru &recordOf(ZPrePlanMediaItem *preplan) { return *preplan->preplanRecord(); }
};

} // namespace librarycmdtest

using namespace librarycmdtest;

TEST_F(PreplanLibraryTest, CutDurationsReachThePreplanAndItsClones)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {})});
    ZPrePlanMediaItem *clone = preplan->cloneInto({});
    ASSERT_EQ(preplan->clones(), QList<ZPrePlanMediaItem *>{clone});
    EXPECT_EQ(preplan->inDuration(), 500);

    showtest::Probe probe{1708};
    QSignalSpy ownChanged(preplan, &ZPrePlanMediaItem::cutDurationsChanged);
    QSignalSpy cloneChanged(clone, &ZPrePlanMediaItem::cutDurationsChanged);
    runRebuilt(ModifyPrePlanEffTime(preplan->guid(), 800, 1200));
    EXPECT_EQ(preplan->inDuration(), 800);
    EXPECT_EQ(preplan->outDuration(), 1200);
    EXPECT_EQ(clone->inDuration(), 800);
    EXPECT_EQ(clone->outDuration(), 1200);
    EXPECT_EQ(probe.count(1708), 1) << "one message, for the pre-plan itself";
    // The command goes through the setters, so the pre-plan and its clones tell their watchers
    EXPECT_EQ(ownChanged.count(), 2) << "cut-in and cut-out both changed";
    EXPECT_EQ(cloneChanged.count(), 2);

    // Beyond 32 bits the durations are clamped, never turned negative
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ModifyPrePlanEffTime(preplan->guid(), Q_INT64_C(0x180000000), -Q_INT64_C(0x180000000))));
    EXPECT_EQ(preplan->inDuration(), 2147483647);
    EXPECT_EQ(preplan->outDuration(), -2147483647 - 1);

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ModifyPrePlanEffTime(ZSafeObjectRegistry::createGuid(), 1, 1)));
    EXPECT_EQ(probe.count(1708), 2) << "a GUID of nothing does nothing";
    EXPECT_EQ(ownChanged.count(), 4) << "the clamped lengths changed both";

    // Changing the cut-out only, and then the same lengths again
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ModifyPrePlanEffTime(preplan->guid(), 2147483647, 900)));
    EXPECT_EQ(preplan->outDuration(), 900);
    EXPECT_EQ(ownChanged.count(), 5);
    EXPECT_EQ(cloneChanged.count(), 5);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new ModifyPrePlanEffTime(preplan->guid(), 2147483647, 900)));
    EXPECT_EQ(ownChanged.count(), 5) << "unchanged lengths tell nobody";
    EXPECT_EQ(cloneChanged.count(), 5);
}

TEST_F(PreplanLibraryTest, TimeCodeSettingsTravelUnderTheirOwnIds)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {})});
    showtest::Probe probe{1708};
    runRebuilt(ModifyPrePlanTimCodeSend(preplan, true, 90000));
    EXPECT_TRUE(recordOf(preplan).timeCodeSnd);
    EXPECT_EQ(recordOf(preplan).timeCodeOffset, 90000);
    EXPECT_EQ(recordOf(preplan).timeCodeLoopPeroid, 600000) << "the loop is left alone";

    runRebuilt(ModifyPrePlanTimCodeLoop(preplan, true, Q_INT64_C(5000000000)));
    EXPECT_TRUE(recordOf(preplan).timeCodeLoop);
    EXPECT_EQ(recordOf(preplan).timeCodeLoopPeroid, Q_INT64_C(5000000000));
    EXPECT_TRUE(recordOf(preplan).timeCodeSnd);
    EXPECT_EQ(recordOf(preplan).inDuration, 500) << "no cut duration is touched";
    EXPECT_EQ(probe.count(1708), 2);

    // A pre-plan gone before the command runs fails its precondition
    ZPrePlanMediaItem *gone = makePreplan({storedPack("gone", {})});
    const int before = probe.count(1708);
    const ZCMD::ZCommandPtr late(new ModifyPrePlanTimCodeSend(gone, true, 1));
    preplans.removeAll(gone);
    delete gone;
    EXPECT_FALSE(late->canExecute());
    ZCMD::executeCommand(late);
    EXPECT_EQ(probe.count(1708), before);

    // A peer's command rebuilt from its pack and queued behind the deletion of its pre-plan
    ZPrePlanMediaItem *doomed = makePreplan({storedPack("doomed", {})});
    const ZCMD::ZCommandPtr received =
        ZCMD::createCommand(ModifyPrePlanTimCodeLoop::TypeId, ModifyPrePlanTimCodeLoop(doomed, true, 7).pack().clone());
    ASSERT_TRUE(received);
    preplans.removeAll(doomed);
    delete doomed;
    const int beforeReceived = probe.count(1708);
    ZCMD::ZCommandManager::instance()->executeReceived(received, {QStringLiteral("master"), 2, true});
    EXPECT_EQ(probe.count(1708), beforeReceived) << "the pre-plan is looked up when the command runs";
    ZPrePlanMediaItem *other = makePreplan({storedPack("other", {})});
    const ZCMD::ZCommandPtr again =
        ZCMD::createCommand(ModifyPrePlanTimCodeLoop::TypeId, ModifyPrePlanTimCodeLoop(other, true, 7).pack().clone());
    ZCMD::ZCommandManager::instance()->executeReceived(again, {QStringLiteral("master"), 2, true});
    EXPECT_TRUE(recordOf(other).timeCodeLoop);
    EXPECT_EQ(recordOf(other).timeCodeLoopPeroid, 7);
}

TEST_F(PreplanLibraryTest, AttributesRenameSetTheInvokeTypeAndWriteFileRecords)
{
    QStringList files;
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a"), makeMedia(MT_Video, "b")}, &files)});
    QList<int> invokeTypes;
    QObject::connect(preplan, &ZPrePlanMediaItem::invokeTypeChanged, [&](int type) { invokeTypes << type; });
    showtest::Probe probe{1708};

    // An empty record list leaves the files alone; the invoke type is a flag, true only for 1
    runRebuilt(ModifyPrePlanAttr(preplan->guid(), "renamed", {}, 1));
    EXPECT_EQ(preplan->info().name, "renamed");
    EXPECT_EQ(recordOf(preplan).invokeType, 1);
    EXPECT_EQ(invokeTypes, QList<int>{1});
    EXPECT_EQ(probe.count(1708), 1);
    runRebuilt(ModifyPrePlanAttr(preplan->guid(), "renamed", {}, 2));
    EXPECT_EQ(recordOf(preplan).invokeType, 0) << "built with invoke type 2, every host stores 0";
    EXPECT_EQ(invokeTypes, (QList<int>{1, 0}));
    EXPECT_EQ(probe.count(1708), 2);
    runRebuilt(ModifyPrePlanAttr(preplan->guid(), "renamed", {}, 0));
    probe.clear();

    st_ProgramFileInfoStru record;
    record.unpack(st_PreplanMediaStru::storedProgramPack(preplan, 0).child(0).child(0).child(1));
    ASSERT_EQ(record.guid, files.at(1));
    record.endMode = 3;
    ASSERT_NE(preplan->endModeLogo(), 3);
    int logoChanges = 0;
    QObject::connect(preplan, &ZPrePlanMediaItem::endModeLogoChanged, [&] { ++logoChanges; });
    const ModifyPrePlanAttr sent(preplan->guid(), "again", {record}, 1);
    runRebuilt(sent);
    EXPECT_EQ(preplan->endModeLogo(), 3) << "the end modes of the stored files are brought up to date";
    EXPECT_EQ(logoChanges, 1);
    EXPECT_EQ(recordOf(preplan).invokeType, 1);
    const ZDataPack layer = st_PreplanMediaStru::storedProgramPack(preplan, 0).child(0).child(0);
    EXPECT_EQ(layer.child(1).value("endMode").toInt(), 3);
    EXPECT_NE(layer.child(0).value("endMode").toInt(), 3) << "only the file of the record's GUID";
    EXPECT_EQ(probe.count(1708), 1);

    // A pre-plan that is gone changes nothing
    runRebuilt(ModifyPrePlanAttr("{gone}", "x", {}, 0));
    EXPECT_EQ(probe.count(1708), 1);
}

// The pack in its own form: the records as element packs of a list (each element's key of position
// 0 the index of the record's child pack), the invoke type a bool; a pack of the earlier form (the
// record packs straight under the list, the invoke type an integer) reads back to the same command.
TEST_F(PreplanLibraryTest, TheAttributesPackIsTheListFormAndTheEarlierFormIsStillRead)
{
    QStringList files;
    ZPrePlanMediaItem *preplan =
        makePreplan({storedPack("scene", {makeMedia(MT_Video, "a"), makeMedia(MT_Video, "b")}, &files)});
    QList<st_ProgramFileInfoStru> records;
    for (int i = 0; i < 2; ++i) {
        st_ProgramFileInfoStru record;
        record.unpack(st_PreplanMediaStru::storedProgramPack(preplan, 0).child(0).child(0).child(i));
        record.endMode = 2 + i;
        record.iVolume = 40 + i;
        records << record;
    }
    const ModifyPrePlanAttr sent(preplan->guid(), "scene two", records, 1);
    const ZDataPack pack = sent.pack().clone();
    ASSERT_EQ(pack.value("_key3").userType(), int(QMetaType::Bool));
    EXPECT_TRUE(pack.value("_key3").toBool());
    const ZDataPack list = pack.child(pack.value("_key2").toInt());
    ASSERT_EQ(list.childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const ZDataPack element = list.child(i);
        ASSERT_TRUE(element.contains("_key0")) << "element " << i;
        const ZDataPack file = element.child(element.value("_key0").toInt());
        EXPECT_EQ(file.name(), "file");
        EXPECT_EQ(file.value("guid").toString(), files.at(i));
        EXPECT_EQ(file.value("endMode").toInt(), 2 + i);
    }

    // The same command as the previous build wrote it
    auto earlierForm = [&](int invokeType) {
        ZDataPack earlier;
        earlier.setValue("_key0", preplan->guid());
        earlier.setValue("_key1", QStringLiteral("scene two"));
        ZDataPack flat;
        for (const st_ProgramFileInfoStru &record : records) {
            ZDataPack file;
            file.setName("file");
            record.pack(file);
            flat.appendChild(file);
        }
        earlier.setValue("_key2", earlier.childCount());
        earlier.appendChild(flat);
        earlier.setValue("_key3", invokeType);
        return earlier;
    };
    const struct
    {
        const char *form;
        ZDataPack pack;
        int invokeType;
    } forms[] = {{"own form", pack, 1}, {"earlier form, 1", earlierForm(1), 1}, {"earlier form, 2", earlierForm(2), 0},
                 {"earlier form, 0", earlierForm(0), 0}};
    for (const auto &form : forms) {
        SCOPED_TRACE(form.form);
        const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(ModifyPrePlanAttr::TypeId, form.pack.clone());
        ASSERT_TRUE(rebuilt);
        auto *attr = dynamic_cast<ModifyPrePlanAttr *>(rebuilt.data());
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->preplanName(), "scene two");
        EXPECT_EQ(attr->invokeType(), form.invokeType);
        ASSERT_EQ(attr->records().size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(attr->records().at(i).guid, files.at(i));
            EXPECT_EQ(attr->records().at(i).endMode, 2 + i);
            EXPECT_EQ(attr->records().at(i).iVolume, 40 + i);
        }
        if (form.invokeType == 1)
            EXPECT_EQ(attr->fieldPack().toByteArray(), pack.toByteArray()) << "read back, it writes the own form";
        // Run as a peer runs it: the stored files take the records
        ZCMD::ZCommandManager::instance()->executeReceived(rebuilt, {QStringLiteral("master"), 2, true});
        EXPECT_EQ(recordOf(preplan).invokeType, form.invokeType);
        const ZDataPack layer = st_PreplanMediaStru::storedProgramPack(preplan, 0).child(0).child(0);
        EXPECT_EQ(layer.child(0).value("endMode").toInt(), 2);
        EXPECT_EQ(layer.child(1).value("endMode").toInt(), 3);
        EXPECT_EQ(preplan->info().name, "scene two");
    }
}

TEST_F(PreplanLibraryTest, TheSenderStoresTheFileRecordsAsEveryPeerReadsThem)
{
    QStringList files;
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")}, &files)});
    auto storedFile = [preplan] {
        return st_PreplanMediaStru::storedProgramPack(preplan, 0).child(0).child(0).child(0);
    };
    st_ProgramFileInfoStru record;
    record.unpack(storedFile());
    ASSERT_EQ(record.guid, files.at(0));
    // A fraction is read back rounded: a peer stores 66
    record.iVolume = 65.5f;
    record.endMode = 2;
    const ZCMD::ZCommandPtr sent(new ModifyPrePlanAttr(preplan->guid(), "scene", {record}, 0));
    ZCMD::executeCommand(sent);
    const ZDataPack onSender = storedFile().clone();
    EXPECT_EQ(onSender.value("endMode").toInt(), 2);
    runRebuilt(*sent);
    const ZDataPack onPeer = storedFile().clone();
    EXPECT_EQ(onPeer.value("iVolume").toDouble(), 66.0);
    EXPECT_EQ(onSender.toByteArray(), onPeer.toByteArray()) << "the sender's stored file differs from a peer's";
}

TEST_F(PreplanLibraryTest, UpdateReplacesTheStoredProgramsAndTheCreateType)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("old", {makeMedia(MT_Video, "a")})});
    ZDataPack programs;
    programs.setName("Programs");
    programs.appendChild(storedPack("new one", {}));
    programs.appendChild(storedPack("new two", {}));
    showtest::Probe probe{1708};
    runRebuilt(UpdatePrePlan(preplan->guid(), 2, programs));
    ASSERT_EQ(recordOf(preplan).programs.childCount(), 2);
    EXPECT_EQ(recordOf(preplan).programs.child(1).value("name").toString(), "new two");
    EXPECT_EQ(recordOf(preplan).createType, 2);
    EXPECT_EQ(probe.count(1708), 1);
    programs.child(0).setValue("name", "changed later");
    EXPECT_EQ(recordOf(preplan).programs.child(0).value("name").toString(), "new one") << "the pre-plan keeps a copy";
}
