#include <gtest/gtest.h>

#include "actions/commands/cmdaddmonitor.h"
#include "actions/commands/cmdprogramfileadd.h"
#include "actions/commands/cmdprogramfileclone.h"
#include "actions/commands/cmdprogramfileplaypause.h"
#include "actions/commands/cmdprogramfileseek.h"
#include "actions/commands/cmdprogramgroupseek.h"
#include "filecommandfixture.h"
#include "model/stage/st_monitorinfostru.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "actions/user/zusercallerimpl.h"

namespace filecommandtest {
namespace {

using showtest::rectAt;

class ProgramOperations : public FileCommandTest
{
protected:
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_ShiftKeyPress"), false);
        FileCommandTest::TearDown();
    }
    // The queued commands' types, the queue left as it is.
    static QList<int> queuedTypes()
    {
        QList<int> types;
        for (const auto &command : ZCMD::pendingCommands())
            types << command->type();
        return types;
    }
    template <class T>
    static QSharedPointer<T> queued(int index)
    {
        return ZCMD::pendingCommands().value(index).dynamicCast<T>();
    }
    ZUserCallerImpl *caller = ZUserCallerImpl::instance();
};

TEST_F(ProgramOperations, ReusingMediaClonesAHolderOfTheSameProgramUnlessShiftIsHeld)
{
    ZMediaItemBase *clip = makeMedia(MT_Video, "clip");
    ZProgramFileItemBase *holder = place(program->getLayer(0), clip);
    ZProgramItem *other = makeProgram(QStringLiteral("other"), 1);
    other->createProgCoreObj();
    other->open(output, false);
    ZMediaItemBase *elsewhere = makeMedia(MT_Video, "elsewhere");
    ASSERT_NE(place(other->getLayer(0), elsewhere), nullptr);
    const QString layer = program->getLayer(1)->guid();

    caller->addMediaToLayer(clip->guid(), layer, rectAt(0, 0, 10, 10), 0, true);
    caller->addMediaToLayer(elsewhere->guid(), layer, rectAt(0, 0, 10, 10), 0, true);
    caller->addMediaToLayer(clip->guid(), layer, rectAt(0, 0, 10, 10), 0, false);
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_ShiftKeyPress"), true);
    caller->addMediaToLayer(clip->guid(), layer, rectAt(0, 0, 10, 10), 0, true);
    caller->addMediaToLayer(clip->guid(), ZSafeObjectRegistry::createGuid(), rectAt(0, 0, 10, 10), 0, true);
    ASSERT_EQ(queuedTypes(), (QList<int>{526, 501, 501, 501})) << "a holder on another program does not count";
    EXPECT_EQ(queued<CmdImpl::ProgramFile::Clone>(0)->pack().value("_key1").toString(), holder->guid());
    EXPECT_FALSE(queued<CmdImpl::ProgramFile::Add>(1)->pack().value("_key5").toBool());
    EXPECT_TRUE(queued<CmdImpl::ProgramFile::Add>(3)->pack().value("_key5").toBool()) << "the Shift state";
    ZCMD::pendingCommands().clear();
}

TEST_F(ProgramOperations, StoppingAFileQueuesAPauseThenASeekToZero)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "clip"));
    caller->stopProgramFile(file->guid());
    caller->stopProgramFile(ZSafeObjectRegistry::createGuid());
    ASSERT_EQ(queuedTypes(), (QList<int>{511, 512}));
    EXPECT_EQ(queued<CmdImpl::ProgramFile::PlayPause>(0)->playFlags(), QList<bool>{false});
    EXPECT_EQ(queued<CmdImpl::ProgramFile::Seek>(1)->position(), 0);
    drainPosted();
    EXPECT_EQ(engineCalls(file, "Seek").size(), 1);
}

TEST_F(ProgramOperations, AGroupSeekNamesTheProgramsSideNotTheProgram)
{
    ZProgramItem *edit = makeProgram(QStringLiteral("edit"), 1);
    edit->createProgCoreObj();
    edit->open(preedit, true);
    caller->groupSeek(edit->guid(), 1500);
    caller->groupSeek(program->guid(), 700);
    caller->groupSeek(program->getLayer(0)->guid(), 100);
    ASSERT_EQ(queuedTypes(), (QList<int>{417, 417})) << "seeks of the two sides do not merge";
    EXPECT_FALSE(queued<CmdImpl::Program::GroupSeek>(0)->outputSide());
    EXPECT_EQ(queued<CmdImpl::Program::GroupSeek>(0)->position(), 1500);
    EXPECT_TRUE(queued<CmdImpl::Program::GroupSeek>(1)->outputSide());
    ZCMD::pendingCommands().clear();
}

TEST_F(ProgramOperations, ANewMonitorGetsAFreshGuid)
{
    const QString asked = ZSafeObjectRegistry::createGuid();
    caller->addMonitor(asked, st_MonitorInfoStru());
    ASSERT_EQ(queuedTypes(), QList<int>{701});
    const QString used = queued<CmdImpl::Monitor::AddMonitor>(0)->pack().value("_key0").toString();
    EXPECT_FALSE(used.isEmpty());
    EXPECT_NE(used, asked);
    ZCMD::pendingCommands().clear();
}

} // namespace
} // namespace filecommandtest
