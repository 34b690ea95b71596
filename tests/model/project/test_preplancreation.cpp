// Creating pre-plans: names, records, stages and programs.

#include "preplanfixture.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

using namespace preplantest;

namespace {

class PreplanCreation : public PreplanTest
{
};

TEST_F(PreplanCreation, NamesNoPreplanCarries)
{
    EXPECT_EQ(uniquePrePlanName(1, false, QString()), "节目1") << "no pre-plan yet";
    EXPECT_EQ(uniquePrePlanName(0, false, QString()), "预案1");
    addPreplan("预案1", {});
    addPreplan("预案2", {});
    EXPECT_EQ(uniquePrePlanName(0, false, QString()), "预案3");
    EXPECT_EQ(uniquePrePlanName(0, false, "开场"), "开场");
    EXPECT_EQ(uniquePrePlanName(0, false, "预案2"), "预案3");
    EXPECT_EQ(uniquePrePlanName(0, true, QString()), "主KV1");
    EXPECT_EQ(uniquePrePlanName(2, false, QString()), "子节目1");
}

TEST_F(PreplanCreation, AnEmptyStageStillGivesAPreplan)
{
    ZConfiger::instance()->setConfigValue("SwitchEffLen", 800);
    ZPrePlanMediaItem *made = createPrePlanFromStage(preedit, "空台", group, 0, 0, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentGroup(), group);
    EXPECT_EQ(made->preplanRecord()->programs.childCount(), 0);
    EXPECT_EQ(made->inDuration(), 800);
    EXPECT_EQ(made->outDuration(), 800);
    EXPECT_EQ(made->invokeType(), 1);
    EXPECT_EQ(createPrePlanFromStage(nullptr, "无", group, 0, 0, 0), nullptr);
    ZConfiger::instance()->setConfigValue("SwitchEffLen", 500);
}

TEST_F(PreplanCreation, AStageIsStoredAsOneProgramWithFreshGuids)
{
    ZMediaItemBase *video = makeMedia(1, "视频");
    ZPrePlanMediaItem *source = addPreplan("源", {programWith({video, video}, {{{"cloneID", "{c}"}}, {{"cloneID", "{c}"}}})});
    ASSERT_EQ(ZPreplanInvoker::instance()->preOpen(source, preedit).size(), 1);
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZPrePlanMediaItem *made = createPrePlanFromStage(preedit, "台", group, 0, 0, 0, guid);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->guid(), guid);
    const ZDataPack program = made->preplanRecord()->programs.child(0);
    EXPECT_EQ(program.value("name").toString(), "台");
    EXPECT_EQ(program.value("from").toString(), guid);
    const QList<ZDataPack> files = filesOf(made);
    ASSERT_EQ(files.size(), 2);
    EXPECT_NE(files.at(0).value("guid"), filesOf(source).at(0).value("guid"));
    EXPECT_NE(files.at(0).value("cloneID").toString(), "{c}");
    EXPECT_EQ(files.at(0).value("cloneID"), files.at(1).value("cloneID"));
}

TEST_F(PreplanCreation, ARecordInUseBecomesTheCurrentOutputPreplan)
{
    st_PreplanMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = "甲";
    record.isusing = true;
    auto *first = qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->createItemFromInfo(group, record));
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = "乙";
    record.dataType = 1;
    record.inDuration = 250;
    record.cloneFrom = first->guid();
    auto *second = qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->createItemFromInfo(group, record));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ZMediaManager::instance()->currentRealPrePlan(), second);
    EXPECT_FALSE(first->preplanRecord()->isusing);
    EXPECT_EQ(second->dataType(), 1);
    EXPECT_EQ(second->inDuration(), 250);
    EXPECT_EQ(second->cloneSource(), first);
}

TEST_F(PreplanCreation, AProgramIsStoredUnderANewGuid)
{
    ZMediaItemBase *video = makeMedia(1, "视频");
    ZProgramItem *program = ZPreplanInvoker::instance()->preOpen(addPreplan("源", {programWith({video})}), preedit).value(0);
    ASSERT_NE(program, nullptr);
    ZPrePlanMediaItem *made = createPrePlanFromProgram(program, "新", group, 0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->preplanRecord()->programs.child(0).value("name").toString(), "新");
    EXPECT_EQ(filesOf(made).size(), 1);
    EXPECT_EQ(createPrePlanFromProgram(nullptr, "无", group, 0, 0), nullptr);
}

TEST_F(PreplanCreation, NewPreplansFollowTheChosenItemOrGoToTheEnd)
{
    ZPrePlanMediaItem *a = addPreplan("甲", {});
    ZPrePlanMediaItem *b = addPreplan("乙", {});
    ZMediaItemBase *video = makeMedia(1, "视频");
    ZProgramItem *program = ZPreplanInvoker::instance()->preOpen(addPreplan("丙", {programWith({video})}), preedit).value(0);
    ASSERT_NE(program, nullptr);
    ZMediaManager *media = ZMediaManager::instance();
    const int saved = media->insertIndex();

    media->setInsertIndex(group->indexOfChild(a));
    ZPrePlanMediaItem *fromStage = createPrePlanFromStage(preedit, "台", group, 0, 0, 0);
    ASSERT_NE(fromStage, nullptr);
    EXPECT_EQ(group->indexOfChild(fromStage), group->indexOfChild(a) + 1) << "right after the chosen item";
    EXPECT_EQ(group->indexOfChild(b), group->indexOfChild(fromStage) + 1);

    media->setInsertIndex(group->indexOfChild(b));
    ZPrePlanMediaItem *fromProgram = createPrePlanFromProgram(program, "节", group, 0, 0);
    ASSERT_NE(fromProgram, nullptr);
    EXPECT_EQ(group->indexOfChild(fromProgram), group->indexOfChild(b) + 1);

    media->setInsertIndex(-2);
    ZPrePlanMediaItem *atEnd = createPrePlanFromStage(preedit, "尾", group, 0, 0, 0);
    ASSERT_NE(atEnd, nullptr);
    EXPECT_EQ(group->indexOfChild(atEnd), group->childCount() - 1) << "nothing chosen: at the end";
    media->setInsertIndex(saved);
}

} // namespace
