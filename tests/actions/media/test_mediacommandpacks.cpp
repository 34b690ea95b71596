#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <functional>

#include "kinds/items/device/cmdaddcapdev.h"
#include "kinds/items/boxbody/cmdaddboxbody.h"
#include "kinds/items/screenshot/cmdaddscreenshots.h"
#include "kinds/items/screenshot/cmdscreenshotssetting.h"
#include "kinds/items/soframes/cmdaddsoframes.h"
#include "actions/media/cmdaddspout.h"
#include "kinds/items/soframes/cmdsoframessetting.h"
#include "kinds/items/arttext/cmdaddcolorfulword.h"
#include "actions/media/cmdaddndi.h"
#include "kinds/items/playlist/cmdaddplaylist.h"
#include "kinds/items/playlist/cmdplaylistsetting.h"
#include "base/core/zcommandpacks.h"
#include "kinds/items/http/cmdaddnetlivestream.h"
#include "kinds/items/subtitle/cmdaddsubtitle.h"
#include "kinds/items/table/cmdaddtable.h"
#include "kinds/items/subtitle/cmdsubtitlesetting.h"
#include "kinds/items/arttext/cmdaddlottery.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/simclock/cmdaddsimclock.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/boxbody/cmdboxbodysetting.h"
#include "kinds/items/numclock/cmdnumclocksetting.h"
#include "kinds/items/simclock/cmdsimclocksetting.h"
#include "actions/media/cmdaddtimer.h"
#include "kinds/items/arttext/cmdlotteryaddone.h"
#include "kinds/items/arttext/cmdlotterychangeaward.h"
#include "kinds/items/arttext/cmdlotteryfinishonce.h"
#include "kinds/items/arttext/cmdlotterygiveup.h"
#include "kinds/items/arttext/cmdlotterypick.h"
#include "kinds/items/arttext/cmdlotteryreset.h"
#include "kinds/items/arttext/cmdlotterysetting.h"
#include "kinds/items/device/cmddevicerefreshcore.h"
#include "kinds/bridge/excel/cmdexcelsetting.h"
#include "kinds/bridge/cmdofficeplaypause.h"
#include "kinds/bridge/ppt/cmdpptsetting.h"
#include "actions/media/cmdtimersetting.h"
#include "kinds/bridge/word/cmdwordsetting.h"
#include "actions/media/cmdcancelimageoptimize.h"
#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediadeletegroup.h"
#include "actions/media/cmdmediamovenodes.h"
#include "actions/media/cmdmediaremove.h"
#include "actions/media/cmdmediarename.h"
#include "actions/media/cmdmediarenamegroup.h"
#include "actions/media/cmdmediareplacemedia.h"
#include "actions/media/cmdmediasetalwaysopen.h"
#include "actions/media/cmdmediasetting.h"
#include "actions/media/cmdmediaviscidity.h"
#include "kinds/bridge/cmdofficechangepage.h"
#include "kinds/bridge/cmdofficeprevnext.h"
#include "actions/media/cmdoptimizeallimage.h"
#include "actions/media/cmdoptimizeoneimage.h"
#include "actions/media/cmdsetimageautooptimize.h"
#include "mediacommandfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zpictureoptimize.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/st_mediainfostru.h"
#include "base/core/zcommandfactory.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"

namespace mediacmdtest {
namespace {

const QString GuidA = QStringLiteral("{0A4B7E1C-5D2F-4C3B-9E8A-11A1A1A1A1A1}");
const QString GuidB = QStringLiteral("{0A4B7E1C-5D2F-4C3B-9E8A-22B2B2B2B2B2}");

struct CatalogueCase
{
    int id;
    int attributes;
    std::function<ZCMD::ZCommandBase *()> make;
};

QList<CatalogueCase> catalogue()
{
    using namespace CmdImpl::Media;
    st_MediaInfoStru record;
    record.interLacedMode = 2;
    record.bHdrToSdr = true;
    ExcelPageSetting page;
    page.m1 = 1;
    page.m3 = 3;
    page.pageSize = QSize(640, 480);
    page.colour = Qt::red;
    st_CountDownMediaStru timer;
    timer._timingLength = 90;
    timer._prefixStr = QStringLiteral("left ");
    LotteryData draw;
    draw.name = QStringLiteral("Draw");
    draw.awards.append(LotteryAward{QStringLiteral("First"), 2, 0});
    st_ClockMediaStru clock;
    clock._prefixStr = QStringLiteral("Now ");
    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.fixedText = QStringLiteral("Hall");
    st_BoxBodyMediaStru box;
    box.boxRow = 3;
    st_SubtitleMediaStru subtitle;
    subtitle.text = QStringLiteral("Welcome");
    subtitle.scrollSpeed = 3;
    st_NDIConnectDataStru ndi;
    ndi._netName = QStringLiteral("HOST (Cam)");
    ndi._IP = QStringLiteral("10.0.0.2:5961");
    ndi._iWidth = 1920;
    st_SpoutSenderStru sender;
    sender.senderName = QStringLiteral("spout://Resolume");
    sender.name = QStringLiteral("Resolume");
    sender.width = 1280;
    st_SOFramesMediaStru frames;
    frames._iFps = 50;
    st_ScreenShotMediaStru capture;
    capture.name = QStringLiteral("Desk");
    capture.captureRect = QRect(10, 20, 640, 360);
    capture.fullScreen = false;
    st_PlayListParam playlist;
    playlist.name = QStringLiteral("evening");
    playlist.matchingSystemTime = true;
    playlist.file.append(st_PlayListParam::_PlayItemInfo{GuidB, QString(), 0, 2, 0});
    return {
        {213, 5, [capture] { return new AddScreenShots(GuidA, nullptr, capture); }},
        {214, 5, [capture] { return new ScreenShotsSetting(GuidA, capture); }},
        {211, 5, [sender] { return new AddSpout(GuidA, nullptr, sender); }},
        {228, 5, [playlist] { return new AddPlaylist(GuidA, playlist); }},
        {253, 5, [playlist] { return new PlaylistSetting(GuidA, playlist); }},
        {216, 5, [] { return new AddSOFrames(GuidA, "/tmp/frames", 30, nullptr); }},
        {240, 5, [frames] { return new SOFramesSetting(nullptr, frames); }},
        {210, 5, [ndi] { return new AddNDI(GuidA, nullptr, ndi); }},
        {212, 5, [] { return new AddNetLiveStream(GuidA, GuidB, "rtsp://127.0.0.1/live"); }},
        {218, 5, [] { return new AddTable(GuidA, nullptr); }},
        {219, 5, [] { return new AddColorfulWord(GuidA, nullptr); }},
        {220, 5, [subtitle] { return new AddSubtitle(GuidA, nullptr, subtitle); }},
        {229, 5, [subtitle] { return new SubtitleSetting(nullptr, subtitle); }},
        {221, 5, [] { return new AddNumClock(GuidA, nullptr); }},
        {222, 5, [] { return new AddSimClock(GuidA, nullptr); }},
        {224, 5, [] { return new AddWeather(GuidA, nullptr); }},
        {225, 5, [] { return new AddBoxBody(GuidA, nullptr); }},
        {230, 5, [clock] { return new NumClockSetting(nullptr, clock); }},
        {231, 5, [look] { return new SimClockSetting(nullptr, look); }},
        {236, 5, [box] { return new BoxBodySetting(nullptr, box); }},
        {226, 5, [] { return new AddLottery(GuidA, nullptr); }},
        {246, 5, [draw] { return new LotterySetting(nullptr, draw); }},
        {247, 5, [] { return new LotteryReset(nullptr); }},
        {248, 5, [] { return new LotteryAddOne(nullptr); }},
        {249, 5, [] { return new LotteryChangeAward(nullptr, "Second"); }},
        {250, 5, [] { return new LotteryPick(nullptr, true); }},
        {251, 5, [] { return new LotteryGiveup(nullptr, "Ann"); }},
        {252, 5, [] { return new LotteryFinishOnce(nullptr, "Bob"); }},
        {209, 5, [] { return new AddCapDev(GuidA, GuidB, {"cam", "/dev/video0", "hw:0", "o", "p"}); }},
        {232, 5, [page] { return new ExcelSetting(nullptr, true, 500, true, page); }},
        {233, 5, [] { return new PptSetting(nullptr, true, 800, 2, QSize(1024, 768)); }},
        {234, 5, [] { return new WordSetting(nullptr, false, 300, true); }},
        {244, 0x25, [] { return new OfficePlayPause(GuidA, false); }},
        {245, 5, [timer] { return new TimerSetting(nullptr, timer, "t"); }},
        {261, 5, [] { return new DeviceRefreshCore(GuidA, {"a", "b", "c", "d", "e"}); }},
        {201, 5, [] { return new AddGroup(GuidA, "G", 1, GuidB, 3, true, false); }},
        {202, 5, [] { return new DeleteGroup(GuidA); }},
        {204, 5, [] { return new RenameGroup(GuidA, "n"); }},
        {206, 5, [] { return new Viscidity(1, {GuidA, GuidB}, GuidB); }},
        {207, 5, [] { return new MoveMediaNodes({GuidA, GuidB}, GuidB, 3); }},
        {208, 0x21, [] { return new ReplaceMedia(GuidA, "/tmp/x.mp4"); }},
        {223, 5, [] { return new AddTimer(GuidA, nullptr, false); }},
        {217, 5, [] { return new AddFile(GuidA, {"a", "b"}, {GuidA, GuidB}, 2); }},
        {241, 0x25, [] { return new OfficePrevNext(nullptr, 1); }},
        {242, 0x25, [] { return new OfficeChanagePage(nullptr, 4); }},
        {254, 0x25, [] { return new Remove(GuidA); }},
        {255, 5, [] { return new Rename(GuidA, "r"); }},
        {256, 5, [] { return new OptimizeAllImage(1920, 1080); }},
        {257, 5, [] { return new OptimizeOneImage(GuidA, 1, 640, 480, 1); }},
        {258, 5, [] { return new CancelImageOptimize(); }},
        {259, 5, [] { return new SetImageAutoOptimize(true, 800, 600); }},
        {260, 5, [] { return new SetAlwaysOpen(GuidA, true); }},
        {262, 5, [record] { return new MediaSetting(GuidA, record); }},
    };
}

class MediaCommandPacks : public MediaCommandTest
{
};

TEST_F(MediaCommandPacks, EveryCommandRebuiltFromItsPackHasItsTypeArgumentsAndAttributes)
{
    for (const CatalogueCase &each : catalogue()) {
        SCOPED_TRACE(each.id);
        ZCMD::ZCommandPtr typed(each.make());
        ASSERT_EQ(typed->type(), each.id);
        ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(each.id, typed->pack().clone());
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(rebuilt->type(), each.id);
        EXPECT_TRUE(rebuilt->pack() == typed->pack()) << "the same keys and children";
        EXPECT_EQ(rebuilt->commandAttributes(), each.attributes);
        EXPECT_FALSE(typed->merge(rebuilt)) << "no media command merges";
    }
}

TEST_F(MediaCommandPacks, ARebuiltCommandReadsEachArgumentIntoItsOwnMember)
{
    using namespace CmdImpl::Media;
    // The members a command keeps, as text, for the classes that show them
    using Reader = std::function<QString(ZCMD::ZCommandBase *)>;
    const QMap<int, Reader> readers = {
        {217, [](ZCMD::ZCommandBase *c) {
             auto *add = dynamic_cast<AddFile *>(c);
             return QString("%1;%2").arg(add->index()).arg(add->sizes().size());
         }},
        {242, [](ZCMD::ZCommandBase *c) { return QString::number(dynamic_cast<OfficeChanagePage *>(c)->page()); }},
        {208, [](ZCMD::ZCommandBase *c) {
             auto *replace = dynamic_cast<ReplaceMedia *>(c);
             return QString("%1;%2").arg(replace->newGuid()).arg(QStringList(replace->fileGuids().keys()).join('|'));
         }},
        {209, [](ZCMD::ZCommandBase *c) { return dynamic_cast<AddCapDev *>(c)->description().join('|'); }},
        {261, [](ZCMD::ZCommandBase *c) { return dynamic_cast<DeviceRefreshCore *>(c)->description().join('|'); }},
        {245, [](ZCMD::ZCommandBase *c) { return dynamic_cast<TimerSetting *>(c)->text(); }},
        {223, [](ZCMD::ZCommandBase *c) { return QString::number(dynamic_cast<AddTimer *>(c)->isCountDown()); }},
        {212, [](ZCMD::ZCommandBase *c) { return dynamic_cast<AddNetLiveStream *>(c)->url(); }},
        // The settings records, each field the catalogue sets away from its default
        {229, [](ZCMD::ZCommandBase *c) {
             const st_SubtitleMediaStru &r = dynamic_cast<SubtitleSetting *>(c)->settings();
             return QString("%1;%2").arg(r.text).arg(r.scrollSpeed);
         }},
        {230, [](ZCMD::ZCommandBase *c) { return dynamic_cast<NumClockSetting *>(c)->settings()._prefixStr; }},
        {231, [](ZCMD::ZCommandBase *c) { return dynamic_cast<SimClockSetting *>(c)->settings().fixedText; }},
        {236, [](ZCMD::ZCommandBase *c) { return QString::number(dynamic_cast<BoxBodySetting *>(c)->settings().boxRow); }},
        {240, [](ZCMD::ZCommandBase *c) { return QString::number(dynamic_cast<SOFramesSetting *>(c)->settings()._iFps); }},
        {246, [](ZCMD::ZCommandBase *c) {
             const LotteryData &r = dynamic_cast<LotterySetting *>(c)->settings();
             return QString("%1;%2;%3").arg(r.name).arg(r.awards.size()).arg(r.awards.isEmpty() ? QString() : r.awards.first().name);
         }},
        {232, [](ZCMD::ZCommandBase *c) {
             const ExcelPageSetting page = dynamic_cast<ExcelSetting *>(c)->page();
             return QString("%1;%2;%3x%4;%5").arg(page.m1).arg(page.m3).arg(page.pageSize.width()).arg(page.pageSize.height()).arg(page.colour.name());
         }},
        {228, [](ZCMD::ZCommandBase *c) {
             const st_PlayListParam &r = dynamic_cast<AddPlaylist *>(c)->record();
             return QString("%1;%2;%3").arg(r.name).arg(r.matchingSystemTime).arg(r.file.isEmpty() ? QString() : r.file.first().resourceid);
         }},
        {253, [](ZCMD::ZCommandBase *c) {
             const st_PlayListParam &r = dynamic_cast<PlaylistSetting *>(c)->record();
             return QString("%1;%2;%3").arg(r.name).arg(r.matchingSystemTime).arg(r.file.size());
         }},
    };
    int compared = 0;
    for (const CatalogueCase &each : catalogue()) {
        const Reader read = readers.value(each.id);
        if (!read)
            continue;
        SCOPED_TRACE(each.id);
        ZCMD::ZCommandPtr typed(each.make());
        ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(each.id, ZDataPack::fromByteArray(typed->pack().toByteArray()));
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(read(rebuilt.data()), read(typed.data())) << "the members read back from the pack";
        ++compared;
    }
    EXPECT_EQ(compared, readers.size()) << "every class with readable members is in the catalogue";
}

// Commands whose members no accessor shows: the command rebuilt from its binary pack changes what
// the command as built changes, from the same start
TEST_F(MediaCommandPacks, ARebuiltCommandChangesWhatTheCommandAsBuiltChanges)
{
    using namespace CmdImpl::Media;
    ZMediaGroup *group = addGroup(media, "home", 1);
    ZMediaItemBase *clip = addClip(group, "setting.mp4", "video", 1);
    auto *picture = dynamic_cast<ZImageMediaItem *>(addClip(group, "wide.png", "picture", 4));
    ZMediaItemBase *parked = addClip(group, "parked.mp4");
    ZMediaGroup *target = addGroup(media, "target", 1);
    ASSERT_TRUE(clip && picture && parked && target);
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
    auto *file = dynamic_cast<ZFileMediaItem *>(clip);
    ASSERT_NE(file, nullptr);
    ZConfiger *config = ZConfiger::instance();
    ZPictureOptimize *optimizer = ZPictureOptimize::instance();
    const QSize defaultSize = optimizer->defaultSize();

    st_MediaInfoStru playback;
    playback.interLacedMode = 2;
    playback.bHdrToSdr = true;
    struct Case
    {
        int id;
        std::function<ZCMD::ZCommandBase *()> make;
        // Back to the start, and what the command changes, as text
        std::function<void()> reset;
        std::function<QString()> state;
    };
    const Case cases[] = {
        {262, [&] { return new MediaSetting(clip->guid(), playback); },
         [&] {
             file->setInterlacedMode(0);
             file->setHdrToSdr(false);
         },
         [&] { return QString("%1;%2").arg(clip->interlacedMode()).arg(clip->isHdrToSdr()); }},
        {259, [] { return new SetImageAutoOptimize(true, 800, 600); },
         [&] {
             config->setConfigValue("ImageOptimize", false);
             optimizer->setDefaultSize(defaultSize.width(), defaultSize.height());
         },
         [&] {
             return QString("%1;%2x%3").arg(config->getConfigBool("ImageOptimize")).arg(optimizer->defaultSize().width())
                 .arg(optimizer->defaultSize().height());
         }},
        {257, [&] { return new OptimizeOneImage(picture->guid(), 1, 100, 50, 0); },
         [&] { picture->setOptSize(3840, 2160); },
         [&] { return QString("%1x%2").arg(picture->optSize().width()).arg(picture->optSize().height()); }},
        {206, [&] { return new Viscidity(0, {parked->guid()}, target->guid()); },
         [&] { manager->pasteNodes(0, {parked->guid()}, group->guid()); },
         [&] { return parked->parentNode() == target ? QString("target") : QString("elsewhere"); }},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.id);
        each.reset();
        const QString start = each.state();
        ZCMD::ZCommandPtr typed(each.make());
        ASSERT_EQ(typed->type(), each.id);
        const QByteArray bytes = typed->pack().toByteArray();
        ZCMD::executeCommand(typed);
        drainPosted();
        const QString changed = each.state();
        EXPECT_NE(changed, start) << "the command changes something to compare";

        each.reset();
        ASSERT_EQ(each.state(), start);
        ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(each.id, ZDataPack::fromByteArray(bytes));
        ASSERT_TRUE(rebuilt);
        ZCMD::executeCommand(rebuilt);
        drainPosted();
        EXPECT_EQ(each.state(), changed);
    }
    config->setConfigValue("ImageOptimize", false);
    optimizer->setDefaultSize(defaultSize.width(), defaultSize.height());
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
}

// A picture (a play list's cover, a pre-plan's thumbnail) travels with its command to the other
// hosts as PNG bytes, bounded in size
TEST_F(MediaCommandPacks, APictureCrossesTheBinaryFormBoundedInSize)
{
    QImage red(64, 36, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QByteArray bytes = ZCMD::pictureBytes(QPixmap::fromImage(red));
    ASSERT_FALSE(bytes.isEmpty());
    ZDataPack pack;
    pack.setValue(QStringLiteral("2"), bytes);
    const ZDataPack received = ZDataPack::fromByteArray(pack.toByteArray());
    const QPixmap cover = ZCMD::pictureFromBytes(received.value(QStringLiteral("2")).toByteArray());
    ASSERT_FALSE(cover.isNull());
    EXPECT_EQ(cover.toImage().convertToFormat(QImage::Format_ARGB32), red);

    EXPECT_TRUE(ZCMD::pictureBytes(QPixmap()).isEmpty());
    EXPECT_TRUE(ZCMD::pictureFromBytes(QByteArray()).isNull());
    EXPECT_TRUE(ZCMD::pictureFromBytes(QByteArray("not a picture")).isNull());
    QImage wide(5000, 2, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    EXPECT_TRUE(ZCMD::pictureFromBytes(ZCMD::pictureBytes(QPixmap::fromImage(wide))).isNull())
        << "a picture wider than 4096 is refused before its pixels are made";
}

TEST_F(MediaCommandPacks, UnusedIdsHaveNoFactoryEntry)
{
    for (int id : {203, 205, 227, 243})
        EXPECT_FALSE(ZCMD::commandFactories().contains(id)) << id;
}

TEST_F(MediaCommandPacks, AddFileKeepsPathsDirectAndListsInChildren)
{
    const QString pathA = folder.filePath("a");
    const QString pathB = folder.filePath("b");
    QFile file(pathA);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    CmdImpl::Media::AddFile command(media->guid(), {pathA, pathB}, {GuidA, GuidB}, 2);
    const ZDataPack pack = command.pack();
    EXPECT_EQ(pack.value("_key0").toString(), media->guid());
    EXPECT_EQ(pack.value("_key1").type(), QVariant::StringList);
    EXPECT_EQ(pack.value("_key1").toStringList(), (QStringList{pathA, pathB}));
    ASSERT_EQ(pack.value("_key2").toInt(), 0);
    ASSERT_EQ(pack.value("_key3").toInt(), 1);
    EXPECT_EQ(pack.value("_key4").toInt(), 2);
    ASSERT_EQ(pack.childCount(), 2);
    const ZDataPack guids = pack.child(0);
    const ZDataPack sizes = pack.child(1);
    ASSERT_EQ(guids.childCount(), 2);
    ASSERT_EQ(sizes.childCount(), 2);
    EXPECT_EQ(guids.child(0).value("_key0").toString(), GuidA);
    EXPECT_EQ(guids.child(1).value("_key0").toString(), GuidB);
    EXPECT_EQ(sizes.child(0).value("_key0").type(), QVariant::LongLong);
    EXPECT_EQ(sizes.child(0).value("_key0").toLongLong(), 5);
    EXPECT_EQ(sizes.child(1).value("_key0").toLongLong(), 0) << "a path missing when built has size 0";

    CmdImpl::Media::AddFile rebuilt(pack.clone());
    EXPECT_EQ(rebuilt.sizes(), (QList<qint64>{5, 0}));
    EXPECT_EQ(rebuilt.index(), 2) << "the rebuilt command places alike";
}

TEST_F(MediaCommandPacks, ObjectArgumentsTravelAsGuidsAndNumbersAreConverted)
{
    CmdImpl::Media::OfficeChanagePage none(nullptr, 3);
    EXPECT_EQ(none.pack().value("_key0").toString(), QStringLiteral("{nullptr_guid}"));
    CmdImpl::Media::OfficeChanagePage rebuiltNone(none.pack().clone());
    EXPECT_TRUE(rebuiltNone.canExecute()) << "a null object passes";
    EXPECT_EQ(rebuiltNone.media(), nullptr);

    const struct
    {
        QVariant stored;
        int read;
    } numbers[] = {{QStringLiteral("12"), 12}, {QStringLiteral("ab"), 0}, {7, 7}};
    for (const auto &number : numbers) {
        ZDataPack pack;
        pack.setValue("_key0", QStringLiteral("{nullptr_guid}"));
        pack.setValue("_key1", number.stored);
        EXPECT_EQ(CmdImpl::Media::OfficeChanagePage(pack).page(), number.read) << number.stored.toString().toStdString();
    }

    ZDataPack gone;
    gone.setValue("_key0", GuidA);
    gone.setValue("_key1", 1);
    EXPECT_FALSE(CmdImpl::Media::OfficeChanagePage(gone).canExecute()) << "an unregistered GUID fails";
    ZDataPack group;
    group.setValue("_key0", media->guid());
    group.setValue("_key1", 1);
    EXPECT_FALSE(CmdImpl::Media::OfficeChanagePage(group).canExecute()) << "an object of another class fails";
}

TEST_F(MediaCommandPacks, ReplaceMediaCarriesItsGuidMapInAChild)
{
    ZMediaItemBase *item = addClip(media, "old.mp4");
    ASSERT_TRUE(item);
    CmdImpl::Media::ReplaceMedia command(item->guid(), folder.filePath("new.mp4"));
    EXPECT_FALSE(command.newGuid().isEmpty());
    CmdImpl::Media::ReplaceMedia rebuilt(command.pack().clone());
    EXPECT_EQ(rebuilt.newGuid(), command.newGuid());
    EXPECT_EQ(rebuilt.fileGuids(), command.fileGuids());

    ZDataPack badIndex = command.pack().clone();
    badIndex.setValue("_key3", 9);
    EXPECT_TRUE(CmdImpl::Media::ReplaceMedia(badIndex).fileGuids().isEmpty()) << "an index naming no child reads empty";
}

TEST_F(MediaCommandPacks, UndoLeavesTheLibraryAlone)
{
    ZMediaItemBase *item = addClip(media, "keep.mp4");
    ASSERT_TRUE(item);
    const QStringList before = tree(manager->root());
    using namespace CmdImpl::Media;
    const QList<ZCMD::ZCommandPtr> commands{
        ZCMD::ZCommandPtr(new AddGroup(GuidA, "G", 1, media->guid(), -1, false, true)),
        ZCMD::ZCommandPtr(new DeleteGroup(media->guid())),
        ZCMD::ZCommandPtr(new RenameGroup(media->guid(), "x")),
        ZCMD::ZCommandPtr(new Remove(item->guid())),
        ZCMD::ZCommandPtr(new Rename(item->guid(), "y")),
        ZCMD::ZCommandPtr(new SetAlwaysOpen(item->guid(), true)),
        ZCMD::ZCommandPtr(new MoveMediaNodes({item->guid()}, QString(), 1)),
    };
    for (const auto &command : commands)
        command->undo();
    EXPECT_EQ(tree(manager->root()), before);
}

} // namespace
} // namespace mediacmdtest
