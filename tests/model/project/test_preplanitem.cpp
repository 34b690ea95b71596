// The pre-plan item: its record and pack form, the programs open from it with their using state
// and used flag, and the removal request of a temporary clone.

#include <QSignalSpy>

#include "preplanfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/project/document/zprojectmanager.h"

using namespace preplantest;

namespace {

class PreplanItem : public PreplanTest
{
protected:
    ZPrePlanMediaItem *withOneFile(const QString &name)
    {
        ZMediaItemBase *video = makeMedia(1, name + "视频");
        return addPreplan(name, {programWith({video})});
    }
};

TEST_F(PreplanItem, CarriesItsKindAndNamesItsStoredPrograms)
{
    ZPrePlanMediaItem *preplan = withOneFile("A");
    ASSERT_NE(preplan, nullptr);
    EXPECT_EQ(preplan->mimeText(), "zmedia/preplan");
    EXPECT_EQ(preplan->mediaType(), 0x20000);
    EXPECT_EQ(preplan->color(), QColor(197, 82, 82, 255));
    EXPECT_EQ(preplan->parentGroup(), group);
    preplan->rename("新名", false);
    EXPECT_EQ(preplan->name(), "新名");
    EXPECT_EQ(preplan->preplanRecord()->programs.child(0).value("name").toString(), "新名");
    ZDataPack pack;
    preplan->writePack(pack);
    EXPECT_EQ(pack.name(), "PrePlan");
    EXPECT_EQ(pack.value("cloneFrom").toString(), "{nullptr_guid}");
    EXPECT_EQ(pack.childCount(), 1);
}

TEST_F(PreplanItem, AFirstProgramInInsertModeOnThePreeditStageGivesEightToTheCloneAndItsSource)
{
    ZPrePlanMediaItem *source = withOneFile("A");
    ZPrePlanMediaItem *clone = source->cloneInto({}, nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->inHiddenGroup());
    clone->setInvokeType(1);
    const QList<ZProgramItem *> opened = ZPreplanInvoker::instance()->preOpen(clone, preedit);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(clone->usingState(), 8);
    EXPECT_EQ(source->usingState(), 8);
    EXPECT_FALSE(source->used()) << "used only by output stages";
}

TEST_F(PreplanItem, OpeningACloneOnTheOutputMarksTheRootUsedNotTheClone)
{
    ZPrePlanMediaItem *source = withOneFile("A");
    ZPrePlanMediaItem *clone = source->cloneInto({}, nullptr);
    ZPrePlanMediaItem *second = clone->cloneInto({}, nullptr);
    ASSERT_NE(second, nullptr);
    QSignalSpy used(source, &ZPrePlanMediaItem::usedChanged);
    ASSERT_EQ(ZPreplanInvoker::instance()->preOpen(second, output).size(), 1);
    EXPECT_TRUE(source->used());
    EXPECT_FALSE(clone->used());
    EXPECT_FALSE(second->used());
    EXPECT_EQ(used.count(), 1);
    EXPECT_EQ(source->usingState(), 1);
    EXPECT_EQ(ZMediaManager::instance()->currentRealPrePlan(), source);
}

TEST_F(PreplanItem, OpeningAMainKvMakesItTheSidesMainKvAndAPreplanClearsIt)
{
    ZMediaManager *media = ZMediaManager::instance();
    for (int createType : {1, 2}) {
        ZPrePlanMediaItem *kv = withOneFile(QStringLiteral("KV%1").arg(createType));
        kv->setCreateType(createType);
        ZPrePlanMediaItem *outputCopy = kv->cloneInto({}, nullptr);
        ZPrePlanMediaItem *preeditCopy = kv->cloneInto({}, nullptr);
        ASSERT_TRUE(outputCopy && preeditCopy);
        ZPrePlanMediaItem *shown = media->currentRealPrePlan();

        ASSERT_EQ(ZPreplanInvoker::instance()->preOpen(outputCopy, output).size(), 1);
        EXPECT_EQ(media->outputMainKv(), kv) << "the root of the opened copy, create type " << createType;
        EXPECT_EQ(media->currentRealPrePlan(), shown) << "a main KV is no current pre-plan";
        EXPECT_EQ(media->preeditMainKv(), nullptr);
        ASSERT_EQ(ZPreplanInvoker::instance()->preOpen(preeditCopy, preedit).size(), 1);
        EXPECT_EQ(media->preeditMainKv(), kv);

        // An ordinary pre-plan opened on a side takes that side's place
        ZPrePlanMediaItem *plain = withOneFile(QStringLiteral("P%1").arg(createType));
        ASSERT_EQ(ZPreplanInvoker::instance()->preOpen(plain->cloneInto({}, nullptr), output).size(), 1);
        EXPECT_EQ(media->currentRealPrePlan(), plain);
        EXPECT_EQ(media->outputMainKv(), nullptr);
        EXPECT_EQ(media->preeditMainKv(), kv);
        media->setPreeditMainKv(nullptr);
        container.clear();
    }
}

TEST_F(PreplanItem, TheLastClosedProgramOfATemporaryCloneAsksForItsRemoval)
{
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ZPrePlanMediaItem *source = withOneFile("A");
    ZPrePlanMediaItem *clone = source->cloneInto({}, nullptr);
    const QString cloneGuid = clone->guid();
    ZProgramItem *visibleProgram = ZPreplanInvoker::instance()->preOpen(source, preedit).value(0);
    ZProgramItem *cloneProgram = ZPreplanInvoker::instance()->preOpen(clone, output).value(0);
    ASSERT_NE(visibleProgram, nullptr);
    ASSERT_NE(cloneProgram, nullptr);
    showtest::Probe probe{1604};
    container.removeProgram(visibleProgram);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(probe.count(1604), 0) << "a pre-plan of a visible group stays";
    container.removeProgram(cloneProgram);
    QCoreApplication::sendPostedEvents(&probe);
    ASSERT_EQ(probe.count(1604), 1);
    EXPECT_EQ(probe.payload<QString>(0), cloneGuid);
}

TEST_F(PreplanItem, AnEqualPackChangesNothingAndNewCutLengthsReachThePreplan)
{
    ZPrePlanMediaItem *preplan = withOneFile("A");
    ZDataPack same;
    preplan->writePack(same);
    showtest::Probe probe{1708};
    preplan->updateFromPack(same);
    EXPECT_EQ(probe.count(1708), 0);

    const int out = preplan->outDuration();
    ZDataPack changed = same.clone();
    changed.setValue("inDuration", 1200);
    changed.setValue("used", true);
    QSignalSpy used(preplan, &ZPrePlanMediaItem::usedChanged);
    preplan->updateFromPack(changed);
    EXPECT_EQ(preplan->inDuration(), 1200);
    EXPECT_EQ(preplan->outDuration(), out);
    EXPECT_EQ(used.count(), 1);
}

TEST_F(PreplanItem, SettingUsedTwiceTellsOnce)
{
    ZPrePlanMediaItem *preplan = withOneFile("A");
    QSignalSpy used(preplan, &ZPrePlanMediaItem::usedChanged);
    preplan->setUsed(true);
    preplan->setUsed(true);
    EXPECT_EQ(used.count(), 1);
}

TEST_F(PreplanItem, CacheStateTellsOnlyChanges)
{
    ZPrePlanMediaItem *preplan = withOneFile("A");
    QSignalSpy states(preplan, &ZPrePlanMediaItem::cacheStateChanged);
    preplan->setCacheState(2);
    preplan->setCacheState(2);
    preplan->setCacheState(3);
    EXPECT_EQ(states.count(), 2);
}

} // namespace
