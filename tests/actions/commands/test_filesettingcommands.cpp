// Settings commands of program file items, on the show model.
#include "actions/commands/cmdbasesetting.h"
#include "actions/commands/cmdlotterymodechange.h"
#include "actions/commands/cmdofficesetting.h"
#include "filecommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramofficefileitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "actions/user/zusercallerimpl.h"

using namespace filecommandtest;
using CmdImpl::ProgramFile::BaseSetting;

namespace {
ZCMD::ZCommandPtr sentAndRebuilt(const ZCMD::ZCommandPtr &command)
{
    return ZCMD::createCommand(command->type(), ZDataPack::fromByteArray(command->pack().toByteArray()));
}
} // namespace

TEST_F(FileCommandTest, BaseSettingTimeCutSwitchAloneWhenItDiffers)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    const ZPlayProperty before = file->playProperty();
    st_ProgramFileInfoStru record = *file->fileInfo();
    record.enableTimeCut = !file->isTimeCutEnabled();
    record.starttime = 1234;
    record.endtime = 5678;
    ZCMD::executeCommand(sentAndRebuilt(QSharedPointer<BaseSetting>::create(file->guid(), 0x1, record)));
    EXPECT_EQ(file->isTimeCutEnabled(), record.enableTimeCut);
    EXPECT_EQ(file->playProperty().cutStart, before.cutStart) << "the times wait for the next edit";

    ZCMD::executeCommand(sentAndRebuilt(QSharedPointer<BaseSetting>::create(file->guid(), 0x1, record)));
    EXPECT_EQ(file->playProperty().cutStart, 1234);
    EXPECT_EQ(file->playProperty().cutEnd, 5678);
}

TEST_F(FileCommandTest, BaseSettingAppliesOnlyTheNamedGroups)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    st_ProgramFileInfoStru record = *file->fileInfo();
    record.fBright = 0.5f;
    record.clipLeft = 0.25f;
    record.lostSigSrcState = 3;
    record.keepAspect = !record.keepAspect;
    record.hMirror = true;

    ZCMD::executeCommand(sentAndRebuilt(QSharedPointer<BaseSetting>::create(file->guid(), 0x800 | 0x20000, record)));
    EXPECT_FLOAT_EQ(file->fileInfo()->fBright, 0.0f) << "bits without a group change nothing";
    EXPECT_NE(file->lostSignalState(), 3);

    ZCMD::executeCommand(sentAndRebuilt(QSharedPointer<BaseSetting>::create(file->guid(), 0x4000 | 0x100, record)));
    EXPECT_FLOAT_EQ(file->fileInfo()->fBright, 0.5f);
    EXPECT_FLOAT_EQ(file->fileInfo()->clipLeft, 0.25f);
    EXPECT_EQ(file->lostSignalState(), 3) << "the lost-signal page's bit applies its state";
    EXPECT_NE(file->isKeepAspect(), record.keepAspect);
    EXPECT_FALSE(file->fileInfo()->hMirror);

    ZCMD::executeCommand(sentAndRebuilt(QSharedPointer<BaseSetting>::create(file->guid(), 0x20 | 0x8000, record)));
    EXPECT_EQ(file->isKeepAspect(), record.keepAspect);
    EXPECT_TRUE(file->fileInfo()->hMirror);
}

TEST_F(FileCommandTest, BaseSettingCarriesTheCloneIdOfTheItem)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    file->setCloneID("{group}");
    auto command = QSharedPointer<BaseSetting>::create(file->guid(), 0x2, *file->fileInfo());
    EXPECT_EQ(command->cloneId(), "{group}");
    auto copy = sentAndRebuilt(command).dynamicCast<BaseSetting>();
    EXPECT_EQ(copy->cloneId(), "{group}");
    EXPECT_EQ(copy->bits(), 0x2);
    EXPECT_EQ(QSharedPointer<BaseSetting>::create("{none}", 0x2, st_ProgramFileInfoStru())->cloneId(), "{nullptr_guid}");
}

TEST_F(FileCommandTest, LotteryModeChangeNeedsALotteryItem)
{
    ZProgramFileItemBase *video = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), video->guid());
    pack.setValue(ZDataPack::indexedKey(1), 2);
    EXPECT_FALSE(ZCMD::createCommand(528, pack)->canExecute()) << "a file item that is no lottery item";
    auto none = QSharedPointer<CmdImpl::ProgramFile::LotteryModeChange>::create(nullptr, 2);
    EXPECT_TRUE(none->canExecute());
    showtest::Probe changed({1624});
    ZCMD::executeCommand(none);
    EXPECT_EQ(changed.count(1624), 0);
}

TEST_F(FileCommandTest, OfficeSettingFromTheUserLayerSetsTheStartPageOnEveryHost)
{
    ZOfficeMedia *deck = makeDocument("deck.pdf", 12);
    container.kinds = true;
    auto *office = qobject_cast<ZProgramOfficeFileItem *>(place(program->getLayer(0), deck));
    ASSERT_NE(office, nullptr);
    ASSERT_FALSE(office->isStartPageSpecified());

    // The operator's setting is queued as the command; the peers rebuild it from its pack
    ZUserCallerImpl::instance()->officeFileSetting(office->guid(), 1, 9);
    QList<ZCMD::ZCommandPtr> queued;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
        if (command->type() == CmdImpl::ProgramFile::OfficeSetting::TypeId)
            queued << command;
    }
    ASSERT_EQ(queued.size(), 1);
    drainPosted();
    EXPECT_TRUE(office->isStartPageSpecified());
    EXPECT_EQ(office->startPage(), 9);

    ZCMD::executeCommand(sentAndRebuilt(QSharedPointer<CmdImpl::ProgramFile::OfficeSetting>::create(office->guid(), false, 4)));
    EXPECT_FALSE(office->isStartPageSpecified());
    EXPECT_EQ(office->startPage(), 4);

    // A file of no Office kind is left alone; an unknown GUID queues nothing
    ZProgramFileItemBase *video = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    const int pageBefore = video->fileInfo()->startPage;
    ZCMD::executeCommand(sentAndRebuilt(QSharedPointer<CmdImpl::ProgramFile::OfficeSetting>::create(video->guid(), true, 7)));
    EXPECT_EQ(video->fileInfo()->startPage, pageBefore);
    EXPECT_FALSE(video->fileInfo()->enableSpecifyStartPage);
    ZUserCallerImpl::instance()->officeFileSetting(ZSafeObjectRegistry::createGuid(), 1, 2);
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    container.kinds = false;
}
