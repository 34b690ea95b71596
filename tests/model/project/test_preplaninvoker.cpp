// The pre-plan invoker: which programs of the stage it marks to go, the programs it opens and what
// an output stage takes from the cache.

#include "preplanfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/stage/zstageitem.h"

using namespace preplantest;

namespace {

class PreplanInvoker : public PreplanTest
{
protected:
    ZPrePlanMediaItem *ofDataType(const QString &name, int dataType)
    {
        ZPrePlanMediaItem *preplan = addPreplan(name, {programWith({makeMedia(1, name + "视频")})});
        preplan->setDataType(dataType);
        return preplan;
    }

    QList<ZProgramItem *> open(ZPrePlanMediaItem *preplan, ZStageItem *stage)
    {
        return ZPreplanInvoker::instance()->preOpen(preplan, stage);
    }
};

TEST_F(PreplanInvoker, DataTypeOneMarksEveryProgramOthersTheirOwnKind)
{
    struct Case
    {
        int dataType;
        QList<int> flags; // of the programs of data types 0, 1 and 2
    };
    const QList<Case> cases = {{1, {2, 2, 2}}, {0, {2, 0, 0}}, {2, {0, 0, 2}}};
    for (const Case &c : cases) {
        ZProgramItem *kind0 = open(ofDataType("零", 0), output).value(0);
        ZProgramItem *kind1 = open(ofDataType("一", 1), output).value(0);
        ZProgramItem *kind2 = open(ofDataType("二", 2), output).value(0);
        ASSERT_TRUE(kind0 && kind1 && kind2);
        for (ZProgramItem *program : output->programList())
            program->setSwitchFlag(0);
        ZPreplanInvoker::instance()->preOpen(ofDataType("新", c.dataType), output);
        EXPECT_EQ((QList<int>{kind0->switchFlag(), kind1->switchFlag(), kind2->switchFlag()}), c.flags) << c.dataType;
        container.clear();
    }
}

TEST_F(PreplanInvoker, NewProgramsComeMarkedInTheInvokeTypeUnderTheRootsName)
{
    ZPrePlanMediaItem *root = addPreplan("根", {programWith({makeMedia(1, "一")}), programWith({makeMedia(1, "二")})});
    root->setInvokeType(1);
    ZPrePlanMediaItem *clone = root->clone();
    const QList<ZProgramItem *> opened = ZPreplanInvoker::instance()->preOpen(clone, preedit);
    ASSERT_EQ(opened.size(), 2);
    for (ZProgramItem *program : opened) {
        EXPECT_EQ(program->switchFlag(), 1);
        EXPECT_EQ(program->invokeType(), 1);
        EXPECT_EQ(program->getName(), "根");
        EXPECT_EQ(program->fromPreplan(), clone);
        EXPECT_EQ(program->renderStage(), preedit);
    }
    EXPECT_EQ(clone->programs(), opened);
    EXPECT_EQ(root->programs(true), opened);
}

TEST_F(PreplanInvoker, AStoredlessPreplanStillMarksTheStage)
{
    ZProgramItem *shown = open(ofDataType("旧", 0), output).value(0);
    ASSERT_NE(shown, nullptr);
    shown->setSwitchFlag(0);
    EXPECT_TRUE(ZPreplanInvoker::instance()->preOpen(addPreplan("空", {}), output).isEmpty());
    EXPECT_EQ(shown->switchFlag(), 2);
    EXPECT_TRUE(ZPreplanInvoker::instance()->preOpen(nullptr, output).isEmpty());
}

TEST_F(PreplanInvoker, TheOutputTakesTheRootsManualMarkAndCacheThePreeditDoesNot)
{
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    ZPrePlanMediaItem *root = ofDataType("根", 0);
    cacher->setManualCachePrePlan(root);
    cacher->cachePrePlan(root);
    ASSERT_TRUE(waitFor([&] { return root->cacheState() == 3 && !cacher->isBusy(); }));

    ZPreplanInvoker::instance()->preOpen(root->clone(), preedit);
    EXPECT_EQ(cacher->manualCachePrePlan(), root);
    EXPECT_TRUE(cacher->isCached(root));

    ZPreplanInvoker::instance()->preOpen(root->clone(), output);
    EXPECT_EQ(cacher->manualCachePrePlan(), nullptr);
    EXPECT_FALSE(cacher->isCached(root));
    ASSERT_TRUE(waitFor([&] { return root->cacheState() == 0 && !cacher->isBusy(); }));
}

} // namespace
