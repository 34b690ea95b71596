// Batch-produced pre-plans: media placed one after another where the template marks, the stage
// saved as a pre-plan after each, only on the host that started the batch.

#include <functional>

#include "actions/commands/cmdbatchproducedpreplans.h"
#include "filecommandfixture.h"
#include "model/stage/st_monitorinfostru.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "model/stage/zmonitoritem.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/stage/zstageitem.h"
#include "zvgroupmaster.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstagemanager.h"
#include "zvtestenv.h"

using CmdImpl::UserCommand::BatchProducedPreplans;
using showtest::rectAt;

namespace batchpreplanstest {

class BatchPreplansTest : public filecommandtest::FileCommandTest
{
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        ZConfiger::instance()->setConfigValue("RealMode", false);
        ZProgramManager::instance()->setCurrentProgram(program);
        ZStageManager::instance()->setCurrentStage(output);
        // The program is the one the stage shows
        output->setRenderCanvas(program->renderCanvas());
        ZMediaManager *media = ZMediaManager::instance();
        group = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("组"), 0x20, media->root(), -1,
                                   true, true);
    }
    void TearDown() override
    {
        zvtest::waitUntil([] { return !RenderCutControllerGetter()->isCutting(); }, 10000);
        ZMediaManager::instance()->deleteGroup(group);
        FileCommandTest::TearDown();
    }
    QList<ZPrePlanMediaItem *> made() const
    {
        QList<ZPrePlanMediaItem *> preplans;
        for (ZMediaNode *child : group->children()) {
            if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(child))
                preplans << preplan;
        }
        return preplans;
    }
    ZMediaGroup *group = nullptr;
};

} // namespace batchpreplanstest

using namespace batchpreplanstest;

TEST_F(BatchPreplansTest, EachMediaReplacesTheLastPlacedFileAndBecomesAPreplan)
{
    ZProgramFileItemBase *templ = place(program->getLayer(0), makeMedia(MT_Video, "template"), rectAt(5, 5, 50, 50));
    ZMediaItemBase *first = makeMedia(MT_Video, "clip.take.mp4");
    ZMediaItemBase *second = makeMedia(MT_Video, "second");
    program->play(0);
    reportProgramState(program, 9);
    showtest::Probe probe{1709, 1710};
    auto command = QSharedPointer<BatchProducedPreplans>::create(QStringList{"{plan-1}", "{plan-2}"},
                                                                 QStringList{first->guid(), "{no-media}", second->guid()},
                                                                 templ->guid(), group->guid());
    ASSERT_EQ(command->newFileGuids().size(), 3);
    const QStringList fileGuids = command->newFileGuids();
    {
        // A backup (a second client on 127.0.0.1), far on in the batch's point, is woken at each of its steps
        const QString point = QStringLiteral("?redo@BatchProducedPreplans@UserCommand@CmdImpl@@UEAAXXZ");
        ZvGroupSlave backup(4);
        ASSERT_TRUE(backup.ready());
        backup.aheadIn(point);
        ZCMD::executeCommand(command);
        ASSERT_TRUE(zvtest::waitUntil([&] { return backup.wokenWith(point, 1153).isValid() || backup.wakes.size() >= 4; }, 10000));
        QStringList woken;
        for (const ZvGroupSlave::Wake &wake : backup.wakes) {
            // Half steps: an inner point was left
            if (wake.name == point && wake.step == int(wake.step))
                woken << QString::number(wake.step);
        }
        // After its last step the ends of the batch's inner points move the point on by half steps
        EXPECT_EQ(woken.mid(0, 4), (QStringList{"0", "1137", "1146", "1153"})) << "the playing program is paused first";
        for (const QString &later : woken.mid(4))
            EXPECT_GT(later.toDouble(), 1153) << qPrintable(woken.join(' '));
        EXPECT_EQ(backup.wokenWith(point, 1137).userType(), QMetaType::LongLong) << "the pause clock this host agrees on";
    }

    EXPECT_EQ(probe.ids(), (QList<int>{1709, 1710}));
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->contains(fileGuids.at(0))) << "the second media replaced it";
    auto *last = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(fileGuids.at(1)));
    ASSERT_NE(last, nullptr) << "a media GUID of nothing consumes no file GUID";
    EXPECT_EQ(last->mediaItem(), second);
    EXPECT_EQ(command->newFileGuids(), QStringList{fileGuids.at(2)});

    const QList<ZPrePlanMediaItem *> preplans = made();
    ASSERT_EQ(preplans.size(), 2);
    EXPECT_EQ(preplans.at(0)->guid(), "{plan-1}");
    EXPECT_EQ(preplans.at(0)->info().name, "clip.take") << "the name before the last dot";
    EXPECT_EQ(preplans.at(1)->info().name, "second");
    EXPECT_TRUE(command->preplanGuids().isEmpty());
}

// The pre-plans a batch made reach the hosts the batch reached: after the batch, one pre-plan
// command per pre-plan, whole; a backup that has none of them takes them from its master under
// the master's GUIDs, in the group, holding the placed file.
TEST_F(BatchPreplansTest, TheHostsTheBatchReachedGetItsPreplans)
{
    ZProgramFileItemBase *templ = place(program->getLayer(0), makeMedia(MT_Video, "template"), rectAt(5, 5, 50, 50));
    ZMediaItemBase *first = makeMedia(MT_Video, "first");
    ZMediaItemBase *second = makeMedia(MT_Video, "second");
    auto command = QSharedPointer<BatchProducedPreplans>::create(QStringList{"{plan-1}", "{plan-2}"},
                                                                 QStringList{first->guid(), second->guid()},
                                                                 templ->guid(), group->guid());
    QList<ZDataPack> handed;
    {
        ZvGroupSlave backup(4);
        ASSERT_TRUE(backup.ready());
        ZCMD::executeCommand(command);
        ASSERT_TRUE(zvtest::waitUntil([&] { return backup.receivedTypes().count(302) >= 2; }, 10000))
            << "received: " << ::testing::PrintToString(backup.receivedTypes().toVector().toStdVector());
        const QList<int> types = backup.receivedTypes();
        EXPECT_EQ(types.indexOf(BatchProducedPreplans::TypeId), 0) << "the batch first";
        for (const ZvGroupSlave::Received &received : backup.received) {
            if (received.type == 302)
                handed << received.pack;
        }
    }
    ASSERT_EQ(made().size(), 2);
    ASSERT_EQ(handed.size(), 2);

    // This host now a backup without them: its master hands them over
    for (ZPrePlanMediaItem *preplan : made())
        ZMediaManager::instance()->removeItem(preplan);
    ASSERT_TRUE(zvtest::waitUntil([&] { return made().isEmpty(); }, 5000));
    ZvGroupMaster master(4, 4);
    ASSERT_TRUE(master.ready());
    for (const ZDataPack &pack : handed)
        ASSERT_TRUE(master.run(302, pack));
    const QList<ZPrePlanMediaItem *> preplans = made();
    ASSERT_EQ(preplans.size(), 2);
    EXPECT_EQ(preplans.at(0)->guid(), "{plan-1}");
    EXPECT_EQ(preplans.at(1)->guid(), "{plan-2}");
    EXPECT_EQ(preplans.at(1)->info().name, "second");
    // The media of the stored file packs
    ZDataPack record;
    preplans.at(1)->writePack(record);
    QStringList values;
    const std::function<void(const ZDataPack &)> visit = [&](const ZDataPack &node) {
        for (const ZDataPack &child : node.children()) {
            if (child.name() == QLatin1String("file")) {
                for (const auto &attribute : child.attributes())
                    values << attribute.second.toString();
            }
            visit(child);
        }
    };
    visit(record);
    EXPECT_TRUE(values.contains(second->guid())) << "the pre-plan shows the media the batch placed: "
                                                 << qPrintable(values.join(' '));
    EXPECT_FALSE(values.contains(first->guid()));
}

TEST_F(BatchPreplansTest, AHostThatReceivedTheBatchPlacesButMakesNoPreplan)
{
    ZProgramFileItemBase *templ = place(program->getLayer(0), makeMedia(MT_Video, "template"), rectAt(5, 5, 50, 50));
    ZMediaItemBase *media = makeMedia(MT_Video, "clip");
    const BatchProducedPreplans sent(QStringList{"{plan}"}, QStringList{media->guid()}, templ->guid(), group->guid());
    const ZCMD::ZCommandPtr received = ZCMD::createCommand(BatchProducedPreplans::TypeId, sent.pack().clone());
    ASSERT_TRUE(received);
    ZCMD::ZCommandManager::instance()->executeReceived(received, {QStringLiteral("master"), 2, true});
    EXPECT_TRUE(ZSafeObjectRegistry::instance()->contains(sent.newFileGuids().first())) << "the sender's GUID";
    EXPECT_TRUE(made().isEmpty());
}

TEST_F(BatchPreplansTest, NothingWithoutTemplateOrGroupAndAnEmptyListStillBrackets)
{
    ZProgramFileItemBase *templ = place(program->getLayer(0), makeMedia(MT_Video, "template"), rectAt(5, 5, 50, 50));
    showtest::Probe probe{1709, 1710};
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new BatchProducedPreplans({}, {}, "{no-template}", group->guid())));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new BatchProducedPreplans({}, {}, templ->guid(), "{no-group}")));
    EXPECT_TRUE(probe.ids().isEmpty());
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new BatchProducedPreplans({}, {}, templ->guid(), group->guid())));
    EXPECT_EQ(probe.ids(), (QList<int>{1709, 1710}));
}

TEST_F(BatchPreplansTest, UniqueNamesCountOnFromTheKindsWord)
{
    ZMediaManager *media = ZMediaManager::instance();
    for (const QString &name : {QStringLiteral("预案1"), QStringLiteral("预案2")}) {
        st_PreplanMediaStru record;
        record.name = name;
        record.resourceid = ZSafeObjectRegistry::createGuid();
        ASSERT_TRUE(media->createItemFromInfo(group, record));
    }
    EXPECT_EQ(uniquePrePlanName(0, false, QString()), QStringLiteral("预案3"));
    EXPECT_EQ(uniquePrePlanName(0, false, QStringLiteral("free")), QStringLiteral("free"));
    EXPECT_EQ(uniquePrePlanName(0, false, QStringLiteral("预案1")), QStringLiteral("预案3"));
    EXPECT_EQ(uniquePrePlanName(1, false, QString()), QStringLiteral("节目1"));
}
