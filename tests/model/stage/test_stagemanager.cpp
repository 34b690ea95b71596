#include <gtest/gtest.h>

#include "stageprobe.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

using stagetest::Probe;

class StageManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { manager->clear(); }
    ZStageManager *manager = StageManagerGetter();
};

TEST_F(StageManagerTest, DefaultStagesAreMadeOnce)
{
    Probe probe{2101, 2106};
    manager->createDefaultStages();
    manager->createDefaultStages();
    ASSERT_EQ(manager->stageCount(), 2);
    ZStageItem *real = manager->findStage(ZStageIds::OutputStage);
    ZStageItem *preedit = manager->findStage(ZStageIds::PreeditStage);
    ASSERT_TRUE(real && preedit);
    EXPECT_EQ(real->guid(), "{149E763C-327B-4438-A932-65C8D4131485}");
    EXPECT_EQ(preedit->guid(), "{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");
    EXPECT_EQ(real->name(), "RealStage");
    EXPECT_EQ(preedit->name(), "PreeditStage");
    EXPECT_EQ(manager->currentStage(), real);
    EXPECT_EQ(probe.ids(), (QList<int>{2101, 2101})) << "the real stage becomes current without 2106";
    EXPECT_EQ(probe.payloadOf<ZStageItem *>(2101, 0), real);
    EXPECT_EQ(probe.payloadOf<ZStageItem *>(2101, 1), preedit);
    EXPECT_EQ(manager->stages(), (QList<ZStageItem *>{real, preedit}));
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(ZStageIds::OutputStage), real);
}

TEST_F(StageManagerTest, OnlyBuiltInStagesAnnounceThemselves)
{
    Probe probe{2101, 2106};
    ZStageItem *editor = manager->createStage("{5F0E6A3A-0000-4000-8000-000000000001}", "Monitor_Left");
    ZStageItem *zeta = manager->createStage(ZStageIds::ZetaOutputStage, "zeta");
    ZStageItem *preedit = manager->createStage(ZStageIds::PreeditStage, "PreeditStage");
    EXPECT_EQ(probe.ids(), (QList<int>{2101}));
    EXPECT_EQ(probe.payloadOf<ZStageItem *>(2101), preedit);
    EXPECT_EQ(manager->currentStage(), nullptr);
    EXPECT_EQ(manager->stages([](ZStageItem *s) { return isRealStageObject(s); }), (QList<ZStageItem *>{zeta}));
    EXPECT_TRUE(isZetaStageObject(zeta));
    EXPECT_FALSE(isPreeditStageObject(editor));
}

TEST_F(StageManagerTest, AGuidInUseGivesTheListedStage)
{
    ZStageItem *first = manager->createStage("{5F0E6A3A-0000-4000-8000-000000000002}", "one");
    Probe probe{2101};
    EXPECT_EQ(manager->createStage("{5F0E6A3A-0000-4000-8000-000000000002}", "two"), first);
    EXPECT_EQ(manager->stageCount(), 1);
    EXPECT_EQ(first->name(), "one");
}

TEST_F(StageManagerTest, FindIsCaseSensitive)
{
    manager->createDefaultStages();
    EXPECT_EQ(manager->findStage(ZStageIds::OutputStage.toLower()), nullptr);
    EXPECT_EQ(manager->findStage("{00000000-0000-0000-0000-000000000000}"), nullptr);
}

TEST_F(StageManagerTest, ClearSendsCurrentThenEachStageThenAll)
{
    manager->createDefaultStages();
    ZStageItem *real = manager->currentStage();
    ZStageItem *preedit = manager->findStage(ZStageIds::PreeditStage);
    Probe probe{2102, 2103, 2106};
    manager->clear();
    EXPECT_EQ(probe.ids(), (QList<int>{2106, 2102, 2102, 2103}));
    EXPECT_EQ(probe.payloadOf<ZStageItem *>(2102, 0), real);
    EXPECT_EQ(probe.payloadOf<ZStageItem *>(2102, 1), preedit);
    EXPECT_EQ(manager->stageCount(), 0);
    EXPECT_EQ(manager->currentStage(), nullptr);
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(ZStageIds::OutputStage), nullptr) << "the stages are deleted";
}

TEST_F(StageManagerTest, RemovingTheCurrentStageLeavesNoneCurrent)
{
    manager->createDefaultStages();
    ZStageItem *real = manager->currentStage();
    Probe probe{2102, 2106};
    manager->removeStage(ZStageIds::OutputStage);
    EXPECT_EQ(probe.ids(), (QList<int>{2102, 2106}));
    EXPECT_EQ(probe.payloadOf<ZStageItem *>(2102), real);
    EXPECT_EQ(manager->currentStage(), nullptr);
    EXPECT_EQ(manager->stageCount(), 1);

    probe.messages.clear();
    manager->removeStage("{00000000-0000-0000-0000-000000000000}");
    manager->removeStage(static_cast<ZStageItem *>(nullptr));
    EXPECT_TRUE(probe.messages.isEmpty());
}

TEST_F(StageManagerTest, CurrentStageChangesSendOnce)
{
    ZStageItem *a = manager->createStage("{5F0E6A3A-0000-4000-8000-000000000003}", "a");
    Probe probe{2106};
    manager->setCurrentStage(a);
    manager->setCurrentStage(a);
    EXPECT_EQ(probe.count(2106), 1);
}

TEST_F(StageManagerTest, StagesKeptByTheirCallerAreNotDeleted)
{
    auto *stage = new ZStageItem(ZStageIds::ZetaPreeditStage, "zeta");
    manager->addStage(stage);
    manager->addStage(stage);
    EXPECT_EQ(manager->stageCount(), 1);
    EXPECT_EQ(manager->findStage(ZStageIds::ZetaPreeditStage), stage);
    manager->removeStage(stage);
    EXPECT_EQ(manager->stageCount(), 0);
    EXPECT_EQ(stage->name(), "zeta");
    delete stage;
}
