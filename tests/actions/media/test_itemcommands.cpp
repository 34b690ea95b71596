#include <gtest/gtest.h>

#include <QFile>

#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediasetting.h"
#include "kinds/bridge/cmdofficechangepage.h"
#include "kinds/bridge/cmdofficeprevnext.h"
#include "kinds/bridge/excel/cmdexcelsetting.h"
#include "kinds/bridge/ppt/cmdpptsetting.h"
#include "kinds/bridge/word/cmdwordsetting.h"
#include "mediacommandfixture.h"
#include "model/media/st_mediainfostru.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace mediacmdtest {
namespace {

class ItemCommands : public MediaCommandTest
{
};

TEST_F(ItemCommands, PagesTurnWithinTheDocument)
{
    ZOfficeMedia *deck = addDocument("deck.pptx", 5);
    ASSERT_TRUE(deck);
    EXPECT_TRUE(qobject_cast<ZPowerPointMediaItem *>(deck));
    const struct
    {
        std::function<ZCMD::ZCommandBase *()> make;
        int page;
    } steps[] = {
        {[deck] { return new CmdImpl::Media::OfficeChanagePage(deck, 3); }, 3},
        {[deck] { return new CmdImpl::Media::OfficeChanagePage(deck, 9); }, 3},
        {[deck] { return new CmdImpl::Media::OfficePrevNext(deck, 0); }, 4},
        {[deck] { return new CmdImpl::Media::OfficePrevNext(deck, 0); }, 4},
        {[deck] { return new CmdImpl::Media::OfficePrevNext(deck, 1); }, 3},
        {[deck] { return new CmdImpl::Media::OfficeChanagePage(deck, 0); }, 0},
        {[deck] { return new CmdImpl::Media::OfficePrevNext(deck, 1); }, 0},
    };
    for (const auto &step : steps) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(step.make()));
        EXPECT_EQ(deck->currentPageIndex(), step.page);
    }
    ZOfficeMedia *sheet = addDocument("sheet.xlsx", 2);
    ASSERT_TRUE(sheet);
    CmdImpl::Media::OfficePrevNext::turnPages({deck, sheet}, false);
    EXPECT_EQ(deck->currentPageIndex(), 1);
    EXPECT_EQ(sheet->currentPageIndex(), 1);
}

TEST_F(ItemCommands, APageCommandForARemovedDocumentDoesNotRun)
{
    ZOfficeMedia *deck = addDocument("deck.pptx", 5);
    ASSERT_TRUE(deck);
    const ZDataPack pack = CmdImpl::Media::OfficeChanagePage(deck, 2).pack().clone();
    resetLibrary();
    ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(242, pack);
    ASSERT_TRUE(rebuilt);
    EXPECT_FALSE(rebuilt->canExecute());
}

TEST_F(ItemCommands, ADocumentCommandBuiltForAnItemOfAnotherKindNamesItAndIsRefused)
{
    ZMediaItemBase *clip = addClip(media, "v.mp4");
    ZOfficeMedia *sheet = addDocument("sheet.xlsx", 2);
    ASSERT_TRUE(clip && sheet);
    using namespace CmdImpl::Media;
    const struct
    {
        const char *name;
        ZMediaItemBase *item;
        std::function<ZCMD::ZCommandBase *(ZMediaItemBase *)> make;
    } cases[] = {
        {"page", clip, [](ZMediaItemBase *item) { return new OfficeChanagePage(item, 1); }},
        {"turn", clip, [](ZMediaItemBase *item) { return new OfficePrevNext(item, 0); }},
        {"word", clip, [](ZMediaItemBase *item) { return new WordSetting(item, true, 300, true); }},
        {"excel", clip, [](ZMediaItemBase *item) { return new ExcelSetting(item, true, 300, true, ExcelPageSetting()); }},
        {"slides on a sheet", sheet, [](ZMediaItemBase *item) { return new PptSetting(item, true, 300, 1, QSize(8, 6)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZCMD::ZCommandPtr command(c.make(c.item));
        EXPECT_EQ(command->pack().value("_key0").toString(), c.item->guid()) << "the pack names the item it was built for";
        EXPECT_FALSE(command->canExecute());
        ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(command->type(), command->pack().clone());
        ASSERT_TRUE(rebuilt);
        EXPECT_FALSE(rebuilt->canExecute()) << "a peer refuses it too";
    }
    EXPECT_EQ(sheet->currentPageIndex(), 0);
}

TEST_F(ItemCommands, MediaSettingAppliesTheTwoPlaybackSettingsEverywhere)
{
    ZMediaItemBase *clip = addClip(media, "v.mp4");
    ASSERT_TRUE(clip);
    st_MediaInfoStru record;
    record.interLacedMode = 2;
    record.bHdrToSdr = !clip->isHdrToSdr();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::MediaSetting(clip->guid(), record)));
    EXPECT_EQ(clip->interlacedMode(), 2);
    EXPECT_EQ(clip->isHdrToSdr(), record.bHdrToSdr);
    record.interLacedMode = 1;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::MediaSetting(media->guid(), record)));
    EXPECT_EQ(clip->interlacedMode(), 2) << "a GUID of a group changes nothing";
}

} // namespace
} // namespace mediacmdtest
