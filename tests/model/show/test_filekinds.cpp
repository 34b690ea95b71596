#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <utility>

#include "showfixture.h"
#include "zvchangerecord.h"
#include "engine/core/izorvanefile.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/media/st_playlistparam.h"
#include "model/media/st_preplanmediastru.h"
#include "actions/user/zprogramflows.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zaudiomixermanager.h"
#include "platform/zconfig/zconfiger.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "model/media/zdecklinkdevices.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "kinds/items/playlist/zplaylistfileitem.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "kinds/items/countdown/zprogramcountdownitem.h"
#include "kinds/items/device/zprogramdevicefileitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramlotteryitem.h"
#include "model/show/zprogramofficefileitem.h"
#include "model/show/zprogramsinglefileitem.h"
#include "model/show/zprogramvirtualfileitem.h"
#include "surfaces/dialogs/settings/zproducevideodlg.h"
#include "model/rects/zrenderrectbase.h"
#include "kinds/bridge/st_officemediastru.h"
#include "base/core/zshowclock.h"
#include "model/stage/zstagemanager.h"
#include "base/common/zthreadhelper.h"
#include "zvdecklinkfake.h"
#include "zvtestenv.h"
#include "zvworkbooks.h"

using namespace showtest;

class FileKinds : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    ZProgramLayerItem *layer = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        layer = program->getLayer(0);
        now = QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30, 500));
        ZShowClock::setSource([this]() { return now; });
    }
    void TearDown() override
    {
        ZShowClock::setSource({});
        ShowTest::TearDown();
    }

    // A media item of a kind, set up like the fixture's own media.
    template <class M>
    M *makeKind(int type, const QString &name, qint64 duration = 60000)
    {
        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = type;
        info->name = name;
        info->path = "/media/" + name;
        info->duration = duration;
        info->width = 640;
        info->height = 360;
        info->aspect = 1.5f;
        info->region = rectAt(0, 0, 640, 360);
        auto *item = new M(std::move(info));
        media.append(item);
        return item;
    }

    // Makes a file item through the creator table, as the program container does, and places it.
    // kindType chooses another entry of the table than the media's own type.
    ZProgramFileItemBase *placeKind(ZMediaItemBase *item, ZProgramLayerItem *into = nullptr,
                                    const PointRect &position = rectAt(0, 0, 100, 100), int kindType = 0)
    {
        return placeThroughCreators(item, into ? into : layer, position, kindType);
    }

    // An Excel item of the workbook at the path, kept until the test ends.
    ZExcelMediaItem *makeWorkbookItem(const QString &path)
    {
        auto record = std::make_shared<st_OfficeMediaStru>();
        record->type = 0x8000;
        record->path = path;
        record->name = QFileInfo(path).fileName();
        auto *item = new ZExcelMediaItem(record);
        media.append(item);
        return item;
    }

    QDateTime now;
};

TEST_F(FileKinds, GeneratedKindsKeepTheirAspect)
{
    const struct
    {
        int type;
        bool keep;
    } cases[] = {{MT_Video, false}, {0x10, true}, {0x800, true}, {0x40000, true}, {0x400000, true}, {0x8000000, true}};
    for (const auto &c : cases) {
        ZProgramSingleFileItem item("{k}", makeMedia(c.type, "m", 25000));
        EXPECT_EQ(item.isKeepAspect(), c.keep) << c.type;
        EXPECT_EQ(item.fileInfo()->playtime, 25000);
    }
    ZProgramVirtualFileItem virtualItem("{v}", makeMedia(0x4000000, "virtual"));
    EXPECT_TRUE(virtualItem.isLoaded());
}

TEST_F(FileKinds, PlayAfterCompletionStartsAgainFromZero)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramSingleFileItem item("{s}", video);
    item.createCore(video, 0);
    const QString core = recording::nameOf(item.coreObj());
    ASSERT_FALSE(core.isEmpty());

    item.setPlayState(PS_PLAY_COMPLETE);
    EXPECT_TRUE(item.isRestartPending());
    item.setPlayState(PS_PAUSED);
    EXPECT_TRUE(item.isRestartPending()) << "a pause keeps the restart pending";
    log.clear();
    item.play(0);
    EXPECT_FALSE(item.isRestartPending());
    EXPECT_EQ(log.calls.filter(core + ".Seek(0,").size(), 1);

    item.setPlayState(PS_PLAY_COMPLETE);
    log.clear();
    item.setPlayState(PS_PLAYING);
    EXPECT_FALSE(item.isRestartPending());
    EXPECT_EQ(log.calls.filter(core + ".Seek(0,").size(), 1);

    item.setPlayState(PS_PLAY_COMPLETE);
    item.setPlayState(PS_STOPED);
    EXPECT_FALSE(item.isRestartPending()) << "any other state ends the pending restart";
    item.releaseAllCores();
}

TEST_F(FileKinds, SwappedPictureCopyKeepsTheCropInPlace)
{
    ZMediaItemBase *picture = makeMedia(MT_Picture, "pic");
    auto *file = qobject_cast<ZProgramSingleFileItem *>(placeKind(picture, nullptr, rectAt(0, 0, 100, 100), MT_Video));
    ASSERT_TRUE(file && file->renderRect());
    st_ProgramFileInfoStru *r = zvtest::changeRecord(file);
    r->width = 640;
    r->height = 360;
    r->clipUp = 36;
    r->clipDown = 0;
    r->clipLeft = 64;
    r->clipRight = 32;
    IZorvaneMedia *before = file->coreObj();
    const QString beforeName = recording::nameOf(before);
    picture->info().width = 1280;
    picture->info().height = 720;
    log.clear();
    ASSERT_TRUE(file->swapCore());
    EXPECT_NE(file->coreObj(), before);
    EXPECT_EQ(r->width, 1280);
    EXPECT_EQ(r->height, 720);
    EXPECT_FLOAT_EQ(r->clipUp, 72);
    EXPECT_FLOAT_EQ(r->clipDown, 0);
    EXPECT_FLOAT_EQ(r->clipLeft, 128);
    EXPECT_FLOAT_EQ(r->clipRight, 64);
    EXPECT_FLOAT_EQ(file->videoProperty().clipTop, 72);
    EXPECT_FLOAT_EQ(file->videoProperty().clipLeft, 128);
    EXPECT_EQ(itemOf(file)->source, static_cast<IZorvaneRenderObject *>(file->coreObj()));
    EXPECT_EQ(log.count("engine.RemoveFile:" + beforeName + "()"), 1);
    EXPECT_EQ(picture->usersOfCore(file->coreObj()).size(), 1) << "held once";

    r->width = 0;
    picture->info().width = 320;
    IZorvaneMedia *second = file->coreObj();
    ASSERT_TRUE(file->swapCore());
    EXPECT_FLOAT_EQ(r->clipLeft, 128) << "no old width: no scale";
    log.failing.insert("engine.CreateFileW");
    EXPECT_FALSE(file->swapCore());
    EXPECT_NE(file->coreObj(), nullptr) << "a failed swap keeps the object shown";
    EXPECT_NE(file->coreObj(), second);
    log.failing.clear();
}

// ---- creator table ----

TEST_F(FileKinds, CreatorTableMakesTheKindOfEachMediaType)
{
    const struct
    {
        int type;
        const char *kind;
    } cases[] = {
        {MT_Video, "ZProgramSingleFileItem"},         {MT_CaptureCard, "ZProgramDeviceFileItem"},
        {MT_PPT, "ZProgramOfficeFileItem"},           {MT_Word, "ZProgramOfficeFileItem"},
        {MT_PDF, "ZProgramOfficeFileItem"},           {MT_Excel, "ZProgramOfficeFileItem"},
        {MT_Playlist, "ZPlayListFileItem"},           {0x40000, "ZProgramCountDownItem"},
        {0x400000, "ZProgramCountDownItem"},          {0x1000000, "ZProgramLotteryItem"},
        {MT_Virtual, "ZProgramVirtualFileItem"},
    };
    const auto &creators = ZGlobalInitializer::instance()->programFileItemCreators();
    EXPECT_EQ(creators.size(), int(std::size(cases)));
    for (const auto &c : cases) {
        ASSERT_TRUE(creators.contains(c.type)) << c.type;
        ZMediaItemBase *item = makeMedia(c.type, "m");
        // The item's start-up job ends first: a file item destroyed while that job's thread
        // signals its state to it can lose the functor of its queued call in Qt 5.15 (a leak)
        ASSERT_TRUE(zvtest::waitUntil([] { return ZMediaManager::instance()->activeInits() == 0; }, 10000));
        std::unique_ptr<ZProgramFileItemBase> file(creators.value(c.type)("{guid-" + QString::number(c.type) + "}", item));
        ASSERT_TRUE(file) << c.type;
        EXPECT_STREQ(file->metaObject()->className(), c.kind) << c.type;
        EXPECT_EQ(file->guid(), "{guid-" + QString::number(c.type) + "}");
        EXPECT_EQ(file->mediaItem(), item);
    }
    EXPECT_FALSE(creators.contains(MT_Audio)) << "kinds without an entry are the container's choice";
    EXPECT_FALSE(ZGlobalInitializer::registerFileItemCreator(MT_Audio, {})) << "an empty creator is refused";
    EXPECT_FALSE(creators.contains(MT_Audio));
}

// ---- playlist ----

TEST_F(FileKinds, PlaylistTakesItsRecordFromTheMedia)
{
    auto *list = makeKind<ZPlayListMediaItem>(MT_Playlist, "a long playlist name", 90000);
    list->info().width = 1280;
    list->info().height = 720;
    list->setMatchingSystemTime(true);
    ZPlayListFileItem item("{pl}", list);
    const st_ProgramFileInfoStru *r = item.fileInfo();
    EXPECT_EQ(r->type, MT_Playlist);
    EXPECT_EQ(r->resourceid, list->guid());
    EXPECT_EQ(r->name, "a long playlist name");
    EXPECT_EQ(r->width, 1280);
    EXPECT_EQ(r->height, 720);
    EXPECT_FLOAT_EQ(r->fAspect, 1.5f);
    EXPECT_EQ(r->playtime, 90000);
    EXPECT_TRUE(item.isMatchSystemTime());
    EXPECT_TRUE(item.isLoaded());
    EXPECT_EQ(item.currentPosition(), 0) << "no engine object yet";
    EXPECT_EQ(item.playLength(), 90000);
}

TEST_F(FileKinds, PlaylistNeverSeeksToZeroWhenItOpens)
{
    auto *list = makeKind<ZPlayListMediaItem>(MT_Playlist, "list");
    auto *file = qobject_cast<ZPlayListFileItem *>(placeKind(list));
    ASSERT_TRUE(file);
    auto *playlist = dynamic_cast<recording::Playlist *>(file->coreObj());
    ASSERT_TRUE(playlist) << "a playlist media plays through an engine playlist";
    log.clear();
    file->setPlayState(PS_OPENED);
    file->setPlayState(PS_PAUSED);
    EXPECT_TRUE(file->hasOpenedOnce());
    EXPECT_TRUE(log.callsOf(playlist->name).filter("Seek").isEmpty()) << log.calls.join("\n").toStdString();

    playlist->position = 4321;
    EXPECT_EQ(file->currentPosition(), 4321);
}

TEST_F(FileKinds, PlaylistMatchingSystemTimeSeeksToTheTimeOfDay)
{
    auto *list = makeKind<ZPlayListMediaItem>(MT_Playlist, "day");
    list->setMatchingSystemTime(true);
    auto *file = qobject_cast<ZPlayListFileItem *>(placeKind(list));
    ASSERT_TRUE(file);
    auto *playlist = dynamic_cast<recording::Playlist *>(file->coreObj());
    ASSERT_TRUE(playlist);
    playlist->status = PS_PAUSED;
    log.clear();
    file->refreshPlayState();
    const qint64 sinceMidnight = ((10 * 60 + 20) * 60 + 30) * 1000 + 500;
    EXPECT_EQ(log.count(playlist->name + QStringLiteral(".Seek(%1,0)").arg(sinceMidnight)), 1)
        << log.calls.join("\n").toStdString();
    EXPECT_EQ(file->playState(), PS_PAUSED) << "the engine's play state is taken";
    EXPECT_TRUE(file->hasOpenedOnce());
}

TEST_F(FileKinds, PlaylistSeekCompleteRestoresItsSoundRouting)
{
    ZConfiger::instance()->setConfigValue("SoundCard2Index", 7);
    ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
    engine->mixer.deviceChannels = {2, 2, 2, 2, 2, 2, 2, 2};
    auto *list = makeKind<ZPlayListMediaItem>(MT_Playlist, "list");
    list->info().iSoundChannelNum = 2;
    auto *file = qobject_cast<ZPlayListFileItem *>(placeKind(list));
    ASSERT_TRUE(file);
    // Crossed channels on the second card, stored in the record only.
    QBitArray crossed(4);
    crossed.setBit(1);
    crossed.setBit(2);
    zvtest::changeRecord(file)->soundCard = 1;
    zvtest::changeRecord(file)->soundChannelArray = crossed;
    mixer->unbindItemAudio(file);
    ASSERT_FALSE(mixer->hasItem(file));
    file->setPlayState(PS_SEEK_COMPLETE);
    EXPECT_EQ(mixer->itemDevice(file), 7);
    EXPECT_EQ(mixer->itemChannels(file), crossed) << "the stored matrix, not the card's default";
    // A playlist is bound through its own device binding.
    auto *playlist = dynamic_cast<recording::Playlist *>(file->coreObj());
    ASSERT_NE(playlist, nullptr);
    EXPECT_GE(log.count(playlist->name + ".BindAudioDevice(7)"), 1);
    EXPECT_EQ(playlist->routes, "0>1,1>0");
    mixer->unbindItemAudio(file);
    EXPECT_EQ(log.count(playlist->name + ".CancelBindAudioDevice()"), 1);
    ZConfiger::instance()->setConfigValue("SoundCard2Index", -100);
}

TEST_F(FileKinds, PlaylistEntriesAndLabel)
{
    auto *list = makeKind<ZPlayListMediaItem>(MT_Playlist, "ABCDEFGHIJKL");
    list->setEntryLengths({1000, 2000, 3000});
    ZPlayListFileItem item("{e}", list);
    const struct
    {
        qint64 time;
        int entry;
    } entries[] = {{0, 0}, {999, 0}, {1000, 0}, {1001, 1}, {3000, 1}, {3001, 2}, {6000, 2}, {9000, 2}, {-5, 0}};
    for (const auto &c : entries)
        EXPECT_EQ(item.entryAt(c.time), c.entry) << c.time;
    EXPECT_EQ(item.timeOfEntry(0, 10), 10);
    EXPECT_EQ(item.timeOfEntry(2, 100), 3100);
    ZPlayListFileItem plain("{p}", makeMedia(MT_Video, "v"));
    EXPECT_EQ(plain.entryAt(1500), 0) << "no playlist media";
    EXPECT_EQ(plain.timeOfEntry(1, 50), 0);

    auto *file = qobject_cast<ZPlayListFileItem *>(placeKind(list));
    ASSERT_TRUE(file && file->renderRect());
    file->renderRect()->removeFrameText(1);
    file->refreshLabel();
    EXPECT_EQ(file->renderRect()->frameText(1), "ABCDEFGH") << "the label holds the first 8 characters";
}

TEST_F(FileKinds, PreplansHoldingAListFollowItsLengthAndItsMembersNames)
{
    ZMediaItemBase *a = makeMedia(MT_Video, "a", 10000);
    ZMediaItemBase *b = makeMedia(MT_Video, "b", 20000);
    auto *list = makeKind<ZPlayListMediaItem>(MT_Playlist, "list");
    const auto entry = [](ZMediaItemBase *member, int type, int times, qint64 duration) {
        st_PlayListParam::_PlayItemInfo item;
        item.resourceid = member->guid();
        item.playTimeType = type;
        item.times = times;
        item.llPlayDuration = duration;
        return item;
    };
    st_PlayListParam param = list->param();
    param.file = {entry(a, 1, 1, 5000)};
    list->updateFromParam(param);
    ASSERT_EQ(list->info().duration, 5000);
    ZDataPack stored = storedPack("scene", {list, b});
    stored.child(0).child(0).child(0).setValue("playtime", qint64(5000));
    ZPrePlanMediaItem *preplan = makePreplan({stored});

    // The project as saved, read back: the pre-plan's files of an item
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto savedFile = [&](ZMediaItemBase *item) {
        ZDataPack pack;
        preplan->writePack(pack);
        const QString path = folder.filePath("preplan.bin");
        EXPECT_TRUE(pack.saveBinaryFile(path));
        bool ok = false;
        const ZDataPack loaded = ZDataPack::loadBinaryFile(path, &ok);
        EXPECT_TRUE(ok);
        st_PreplanMediaStru record;
        record.unpack(loaded);
        std::function<ZDataPack(const ZDataPack &)> find = [&](const ZDataPack &node) {
            for (const ZDataPack &child : node.children()) {
                if (child.name() == "file" && child.value("resourceid").toString() == item->guid())
                    return child;
                const ZDataPack found = find(child);
                if (found.isValid())
                    return found;
            }
            return ZDataPack::nullPack();
        };
        return find(record.programs);
    };

    const struct
    {
        const char *change;
        QList<st_PlayListParam::_PlayItemInfo> entries;
        qint64 length;
    } lists[] = {
        {"longer", {entry(a, 1, 1, 5000), entry(b, 0, 2, 0)}, 45000},
        {"shorter", {entry(b, 1, 1, 3000)}, 3000},
    };
    for (const auto &c : lists) {
        param.file = c.entries;
        list->updateFromParam(param);
        ASSERT_EQ(list->info().duration, c.length) << c.change;
        EXPECT_EQ(savedFile(list).value("playtime").toLongLong(), c.length) << c.change;
    }

    b->rename("b renamed", true);
    EXPECT_EQ(savedFile(b).value("name").toString(), "b renamed");
    EXPECT_EQ(savedFile(list).value("name").toString(), "list") << "only the renamed item's files";
    list->rename("the list", true);
    EXPECT_EQ(savedFile(list).value("name").toString(), "the list");

    // The program the pre-plan opens plays the list for its new length.
    container.kinds = true;
    ZDataPack state;
    state.setName("Program");
    state.setValue("from", preplan->guid());
    state.setValue("stage", output->guid());
    state.setValue("invokeType", 0);
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    ZProgramItem *shown = ZProgramManager::instance()->restoreProgram(state, false, positions, pages, restored);
    ASSERT_NE(shown, nullptr);
    ZPlayListFileItem *played = nullptr;
    for (ZProgramFileItemBase *file : shown->getAllFiles(-1)) {
        if (auto *item = qobject_cast<ZPlayListFileItem *>(file))
            played = item;
    }
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->playLength(), 3000);
    EXPECT_EQ(played->fileInfo()->name, "the list");
}

// ---- count-down ----

TEST_F(FileKinds, CountDownStartsFromTheMediaSettings)
{
    auto *down = makeKind<ZCountDownMediaItem>(0x40000, "d");
    st_CountDownMediaStru settings;
    settings._timingLength = 300;
    settings._bCountDown = true;
    down->setSettings(settings);
    ZProgramCountDownItem item("{cd}", down);
    EXPECT_EQ(item.fileInfo()->type, 0x40000);
    EXPECT_EQ(item.fileInfo()->playtime, 60000);
    EXPECT_EQ(item.playProperty().length, 60000);
    EXPECT_TRUE(item.isKeepAspect());
    const ZProgramCountDownItem::Timing t = item.timing();
    EXPECT_EQ(t.reference, now.addSecs(300));
    EXPECT_EQ(t.seconds, 300) << "an unstarted count-down stands at its length";
    EXPECT_FALSE(t.running);
    EXPECT_FALSE(t.paused);
    EXPECT_TRUE(t.resetPending);

    ZProgramCountDownItem other("{cu}", makeMedia(MT_Video, "not a clock"));
    EXPECT_EQ(other.fileInfo()->type, 0x400000) << "anything but a count-down counts up";
    EXPECT_EQ(other.settings()._timingLength, st_CountDownMediaStru()._timingLength);

    settings._timingLength = 90;
    down->setSettings(settings);
    other.updateFromMedia(down);
    EXPECT_EQ(other.settings()._timingLength, 90);
    other.updateFromMedia(makeMedia(MT_Video, "v"));
    EXPECT_EQ(other.settings()._timingLength, 90) << "other media change nothing";
}

TEST_F(FileKinds, CountDownPausedAndStartedContinuesWhereItStood)
{
    auto *down = makeKind<ZCountDownMediaItem>(0x40000, "d");
    st_CountDownMediaStru settings;
    settings._timingLength = 120;
    down->setSettings(settings);
    ZProgramCountDownItem item("{cd}", down);

    item.setPlayState(PS_PLAYING);
    EXPECT_TRUE(item.timing().running);
    EXPECT_EQ(item.timing().reference, now.addSecs(120)) << "the first start runs the full length";
    now = now.addSecs(78);
    item.setPlayState(PS_PAUSED);
    EXPECT_FALSE(item.timing().running);
    EXPECT_TRUE(item.timing().paused);
    EXPECT_EQ(item.timing().seconds, 42) << "the pause keeps the seconds left";
    now = now.addSecs(10);
    item.setPlayState(PS_PLAYING);
    const ZProgramCountDownItem::Timing resumed = item.timing();
    EXPECT_TRUE(resumed.running);
    EXPECT_FALSE(resumed.paused);
    EXPECT_EQ(resumed.reference, now.addSecs(42)) << "42 seconds were left";

    item.setPlayState(PS_STOPED);
    const ZProgramCountDownItem::Timing stopped = item.timing();
    EXPECT_FALSE(stopped.running);
    EXPECT_TRUE(stopped.resetPending);
    EXPECT_EQ(stopped.reference, now.addSecs(120)) << "a stop goes back to the full length";
    now = now.addSecs(5);
    item.applyProgramCommand(ZProgramCountDownItem::CmdStart);
    EXPECT_EQ(item.timing().reference, now.addSecs(120));
}

TEST_F(FileKinds, CountUpPausedAndStartedCountsOnFromTheElapsedTime)
{
    auto *up = makeKind<ZCountDownMediaItem>(0x400000, "u");
    st_CountDownMediaStru settings;
    settings._bCountDown = false;
    up->setSettings(settings);
    ZProgramCountDownItem item("{cu}", up);
    EXPECT_EQ(item.timing().reference, now) << "counting up starts now";
    item.applyProgramCommand(ZProgramCountDownItem::CmdStart);
    now = now.addSecs(30);
    item.applyProgramCommand(ZProgramCountDownItem::CmdPause);
    EXPECT_EQ(item.timing().seconds, 30) << "the pause keeps the seconds counted";
    now = now.addSecs(600);
    item.applyProgramCommand(ZProgramCountDownItem::CmdStart);
    EXPECT_EQ(item.timing().reference, now.addSecs(-30));
    EXPECT_TRUE(item.timing().running);
}

namespace {
// The frame a placed count-down's engine object is served, and the frame its settings give for
// a time shown.
QImage servedFrame(ZProgramFileItemBase *placed)
{
    auto *clock = qobject_cast<ZCountDownMediaItem *>(placed->mediaItem());
    return clock->currentImage(dynamic_cast<IZorvaneFile *>(placed->coreObj())).copy();
}
QImage frameShowing(ZCountDownMediaItem *clock, qint64 seconds)
{
    const st_CountDownMediaStru s = clock->settings();
    return ZGeneratedImageMediaItemBase::paintTextLines({ZCountDownMediaItem::countText(s, seconds)}, s.font,
                                                        s._color, s._bkgColor)
        .convertToFormat(QImage::Format_ARGB32);
}
// The seconds the served frame shows, read by matching it against the frames of 0 to 400 s.
qint64 shownSeconds(ZProgramFileItemBase *placed)
{
    auto *clock = qobject_cast<ZCountDownMediaItem *>(placed->mediaItem());
    const QImage served = servedFrame(placed);
    for (qint64 seconds = 0; seconds <= 400; ++seconds) {
        if (served == frameShowing(clock, seconds))
            return seconds;
    }
    return -1;
}
} // namespace

TEST_F(FileKinds, PlacedClocksShowTheTimeTheyStandAt)
{
    const struct
    {
        const char *name;
        int type;
        qint64 length;
        qint64 unstarted;
        qint64 runFor;
        qint64 paused;
    } cases[] = {
        {"count-down", 0x40000, 300, 300, 78, 222},
        {"count-up", 0x400000, 300, 0, 78, 78},
    };
    for (const auto &c : cases) {
        auto *clock = makeKind<ZCountDownMediaItem>(c.type, c.name);
        st_CountDownMediaStru settings = clock->settings();
        settings._timingLength = c.length;
        clock->setSettings(settings);
        auto *file = qobject_cast<ZProgramCountDownItem *>(placeKind(clock));
        ASSERT_TRUE(file) << c.name;
        reportFileState(file, PS_OPENED);
        EXPECT_EQ(shownSeconds(file), c.unstarted) << c.name << ": not started";

        file->setPlayState(PS_PLAYING);
        now = now.addSecs(c.runFor);
        file->setPlayState(PS_PAUSED);
        now = now.addSecs(500);
        EXPECT_EQ(shownSeconds(file), c.paused) << c.name << ": paused";
        file->setPlayState(PS_PLAYING);
        now = now.addSecs(2);
        const qint64 resumed = c.type == 0x40000 ? c.paused - 2 : c.paused + 2;
        EXPECT_EQ(shownSeconds(file), resumed) << c.name << ": resumed where it stood";
    }
}

TEST_F(FileKinds, NewCountDownSettingsStartThePlacedClocksAgainFromTheNewLength)
{
    auto *clock = makeKind<ZCountDownMediaItem>(0x40000, "d");
    auto *file = qobject_cast<ZProgramCountDownItem *>(placeKind(clock));
    ASSERT_TRUE(file);
    reportFileState(file, PS_OPENED);
    file->setPlayState(PS_PLAYING);
    now = now.addSecs(10);
    ASSERT_EQ(shownSeconds(file), 50);

    // What the settings dialog's command applies
    st_CountDownMediaStru settings = clock->settings();
    settings._timingLength = 300;
    settings._prefixStr = QStringLiteral("T-");
    clock->setSettings(settings);
    EXPECT_EQ(file->settings()._timingLength, 300);
    EXPECT_TRUE(file->timing().running) << "it goes on counting";
    EXPECT_EQ(shownSeconds(file), 300) << "the new prefix and length";
    now = now.addSecs(4);
    EXPECT_EQ(shownSeconds(file), 296) << "counting down from the new length";
    file->applyProgramCommand(ZProgramCountDownItem::CmdStop);
    file->applyProgramCommand(ZProgramCountDownItem::CmdStart);
    EXPECT_EQ(file->timing().reference, now.addSecs(300)) << "a stop and start runs the new length";
}

TEST_F(FileKinds, ACountDownOnTwoProgramsRunsTwoClocks)
{
    auto *clock = makeKind<ZCountDownMediaItem>(0x40000, "d");
    ZProgramItem *second = makeProgram("second");
    second->createProgCoreObj();
    second->open(output, true);
    auto *first = qobject_cast<ZProgramCountDownItem *>(placeKind(clock));
    auto *other = qobject_cast<ZProgramCountDownItem *>(placeKind(clock, second->getLayer(0)));
    ASSERT_TRUE(first && other);
    EXPECT_NE(first->coreObj(), other->coreObj()) << "each placement has an engine object of its own";
    reportFileState(first, PS_OPENED);
    reportFileState(other, PS_OPENED);

    // The first program starts (the engine reports it playing); the second's clock stays at its
    // length.
    reportProgramState(program, PS_PLAYING);
    now = now.addSecs(10);
    EXPECT_EQ(shownSeconds(first), 50);
    EXPECT_EQ(shownSeconds(other), 60);
    EXPECT_FALSE(other->timing().running);
    reportProgramState(second, PS_PLAYING);
    now = now.addSecs(5);
    EXPECT_EQ(shownSeconds(first), 45);
    EXPECT_EQ(shownSeconds(other), 55);
}

TEST_F(FileKinds, CountDownFollowsItsProgramsCommands)
{
    auto *down = makeKind<ZCountDownMediaItem>(0x40000, "d");
    auto *first = qobject_cast<ZProgramCountDownItem *>(placeKind(down));
    ASSERT_TRUE(first);
    auto *second = new ZProgramCountDownItem(ZSafeObjectRegistry::createGuid(), down);
    second->attachCore(down, first->coreObj(), false);
    ZProgramItem *otherProgram = makeProgram("other");

    // Each program tells its play command (1265) as the engine reports it playing or paused
    otherProgram->createProgCoreObj();
    reportProgramState(otherProgram, PS_PLAYING);
    EXPECT_FALSE(first->timing().running) << "another program's command";
    reportProgramState(program, PS_PLAYING);
    EXPECT_TRUE(first->timing().running);
    EXPECT_TRUE(second->timing().running) << "every count-down on the same engine object follows";
    reportProgramState(program, PS_PAUSED);
    EXPECT_TRUE(first->timing().paused);
    EXPECT_TRUE(second->timing().paused);

    // Stopped by hand, the item starts again with its program's next report
    first->applyProgramCommand(ZProgramCountDownItem::CmdStop);
    reportProgramState(program, PS_PLAYING);
    EXPECT_TRUE(first->timing().running);
    second->releaseAllCores();
    delete second;
}

TEST_F(FileKinds, CountDownOpenedOnAPlayingOutputProgramRuns)
{
    auto *down = makeKind<ZCountDownMediaItem>(0x40000, "d");
    auto *file = qobject_cast<ZProgramCountDownItem *>(placeKind(down));
    ASSERT_TRUE(file);
    ASSERT_TRUE(program->isOutput());
    program->setProgramPlaying(false);
    file->applyProgramCommand(ZProgramCountDownItem::CmdPause);
    file->onCoreOpened();
    EXPECT_FALSE(file->timing().running);
    EXPECT_FALSE(file->timing().paused);
    EXPECT_TRUE(file->timing().resetPending);
    program->setProgramPlaying(true);
    file->onCoreOpened();
    EXPECT_TRUE(file->timing().running);
    EXPECT_FALSE(file->timing().resetPending);
}

TEST_F(FileKinds, CountDownDefaultNamesTakeTheFirstFreeNumber)
{
    EXPECT_EQ(ZProgramCountDownItem::defaultName(0x40000), QString::fromUtf8("倒计时1"));
    EXPECT_EQ(ZProgramCountDownItem::defaultName(0x400000), QString::fromUtf8("正计时1"));
    makeMedia(0x40000, QString::fromUtf8("倒计时1"));
    makeMedia(0x40000, QString::fromUtf8("倒计时2"));
    makeMedia(0x400000, QString::fromUtf8("倒计时3")) ;
    makeMedia(MT_Video, QString::fromUtf8("正计时1"));
    EXPECT_EQ(ZProgramCountDownItem::defaultName(0x40000), QString::fromUtf8("倒计时3"))
        << "names of count-up items do not count";
    EXPECT_EQ(ZProgramCountDownItem::defaultName(0x400000), QString::fromUtf8("正计时1"))
        << "names of other media types do not count";
}

// ---- capture device ----

TEST_F(FileKinds, ClosedDeviceIsOpenedAgainAndPlayed)
{
    auto *device = makeKind<ZDeviceMediaItem>(MT_CaptureCard, "cam");
    device->setDeviceText("V4L2,/dev/video0", "");
    auto *file = qobject_cast<ZProgramDeviceFileItem *>(placeKind(device));
    ASSERT_TRUE(file);
    const QString core = recording::nameOf(file->coreObj());
    log.clear();
    file->setPlayState(PS_CLOSED);
    EXPECT_EQ(log.callsOf(core).filter(QRegularExpression("^[^.]+\\.(Close|Open|Play)\\(")),
              QStringList({core + ".Close()", core + ".Open(1)", core + ".Play(0)"}));
    EXPECT_EQ(device->initState(), 3);
    EXPECT_TRUE(device->detectedFormat().isEmpty()) << "no DeckLink input";
}

TEST_F(FileKinds, DeviceThatFailsToReopenStaysClosed)
{
    auto *device = makeKind<ZDeviceMediaItem>(MT_CaptureCard, "cam");
    auto *file = qobject_cast<ZProgramDeviceFileItem *>(placeKind(device));
    ASSERT_TRUE(file);
    const QString core = recording::nameOf(file->coreObj());
    log.failing.insert(core + ".Open");
    log.clear();
    int stateChanges = 0;
    QObject::connect(device, &ZCoreMediaCreator::initStateChangedSignal, [&stateChanges] { ++stateChanges; });
    file->setPlayState(PS_CLOSED);
    EXPECT_TRUE(log.callsOf(core).filter(".Play(").isEmpty());
    EXPECT_EQ(stateChanges, 0) << "not reported opened";
}

TEST_F(FileKinds, DeviceWaitsUntilLoadedBeforePlaying)
{
    auto *device = makeKind<ZDeviceMediaItem>(MT_CaptureCard, "cam");
    auto *file = qobject_cast<ZProgramDeviceFileItem *>(placeKind(device));
    ASSERT_TRUE(file);
    recording::File *engineFile = fileOf(file);
    ASSERT_TRUE(engineFile);
    engineFile->loaded = 0;
    file->setPlayState(PS_OPENING);
    QTimer::singleShot(30, [engineFile]() { engineFile->loaded = 1; });
    log.clear();
    file->setPlayState(PS_CLOSED);
    const QStringList calls = log.callsOf(engineFile->name);
    const int loadedAt = calls.lastIndexOf(engineFile->name + ".IsLoaded()");
    const int playedAt = calls.indexOf(engineFile->name + ".Play(0)");
    ASSERT_GE(playedAt, 0);
    EXPECT_GT(playedAt, loadedAt);
    EXPECT_GE(calls.count(engineFile->name + ".IsLoaded()"), 2) << "it asked again while waiting";
    EXPECT_EQ(device->initState(), 3);
}

TEST_F(FileKinds, DeckLinkDefaultsAreDetectedAgain)
{
    const QString defaults = QString::fromUtf8("SDI,默认,默认,默认");
    enum Card { Signal, Busy, Absent };
    const struct
    {
        QString vendor;
        QString format;
        Card card;
        QString expected;
    } cases[] = {
        {"BlackMagic", defaults, Signal, "format_code=Hp50&video_input=SDI&raw_format=uyvy422"},
        {"BlackMagic", defaults, Busy, "format_code=&video_input=SDI&raw_format=bgra"},
        {"BlackMagic", QString::fromUtf8("SDI,1080p50,默认,默认"), Signal, QString()},
        {"BlackMagic", QString::fromUtf8("SDI,默认,默认"), Signal, QString()},
        {"BlackMagic", defaults, Absent, QString()},
        {"Magewell", defaults, Signal, QString()},
    };
    for (const auto &c : cases) {
        // The card announces 1080p50 YCbCr from the driver's thread
        ZvDeckLinkScope driver;
        std::shared_ptr<ZvFakeDeckLinkDevice> card;
        if (c.card != Absent) {
            const ZDeckLinkDisplayMode hp50 = zvDeckLinkMode(deckLinkCode('H', 'p', '5', '0'), 1920, 1080, 1000, 50000);
            card = driver.addCard("DeckLink Duo (1)", {hp50});
            card->busy = c.card == Busy;
            card->signalEvents = DeckLinkDisplayModeChanged | DeckLinkColorspaceChanged;
            card->signalMode = hp50;
            card->signalFlags = DeckLinkSignalYCbCr422;
        }
        auto *device = makeKind<ZDeviceMediaItem>(MT_CaptureCard, "cam");
        device->setDeviceText(c.vendor + ",DeckLink Duo (1)", "second");
        device->setFormatText(c.format);
        auto *file = qobject_cast<ZProgramDeviceFileItem *>(placeKind(device));
        ASSERT_TRUE(file);
        file->setPlayState(PS_CLOSED);
        EXPECT_EQ(device->detectedFormat(), c.expected) << c.vendor.toStdString() << " " << c.format.toStdString();
        if (c.card == Signal)
            EXPECT_EQ(card->starts, c.expected.isEmpty() ? 0 : 1) << "the card is started only to detect";
        EXPECT_EQ(device->initState(), 3) << "re-opened either way";
    }
    EXPECT_EQ(formatCodeText(deckLinkCode('0', '5', 'p', 'H')), "Hp50");
    EXPECT_TRUE(formatCodeText(0).isEmpty());
    EXPECT_EQ(ZDeviceMediaItem().deviceNameParts(), QStringList({"", ""}));
}

// ---- lottery ----

TEST_F(FileKinds, LotteryDisplayModeSwapsTheEngineObject)
{
    ZMediaItemBase *draw = makeMedia(0x1000000, "draw");
    auto *file = qobject_cast<ZProgramLotteryItem *>(placeKind(draw));
    ASSERT_TRUE(file && file->renderRect());
    IZorvaneMedia *first = file->coreObj();
    const QString firstName = recording::nameOf(first);
    log.clear();
    file->setLotteryDisplayMode(0);
    EXPECT_TRUE(log.calls.isEmpty()) << "the same mode changes nothing";

    file->setLotteryDisplayMode(2);
    IZorvaneMedia *second = file->coreObj();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(file->lotteryDisplayMode(), 2);
    EXPECT_EQ(itemOf(file)->source, static_cast<IZorvaneRenderObject *>(second)) << "the rectangle shows the new object";
    const QString secondName = recording::nameOf(second);
    EXPECT_EQ(log.count(secondName + ".Play(0)"), 1);
    EXPECT_EQ(log.count("engine.RemoveFile:" + firstName + "()"), 1) << "the previous object is given back";

    reportFileState(file, PS_PAUSED);
    ASSERT_EQ(file->playState(), PS_PAUSED);
    st_ProgramFileInfoStru record = *file->fileInfo();
    record.lotteryDisplayMode = 1;
    log.clear();
    file->applyFileInfo(record, false);
    EXPECT_EQ(file->lotteryDisplayMode(), 1);
    const QString third = recording::nameOf(file->coreObj());
    EXPECT_NE(third, secondName);
    // Made paused before it opens, then paused by the draw
    QStringList thirdCalls = log.callsOf(third);
    ASSERT_FALSE(thirdCalls.isEmpty());
    EXPECT_EQ(thirdCalls.first(), third + ".Pause(0)");
    EXPECT_EQ(thirdCalls.mid(1).count(third + ".Pause(0)"), 1) << "a paused draw stays paused";
    EXPECT_EQ(log.count(third + ".Play(0)"), 0);

    log.failing.insert("engine.CreateFileW");
    file->setLotteryDisplayMode(3);
    EXPECT_EQ(recording::nameOf(file->coreObj()), third) << "without a new object the old one stays";
    log.failing.clear();
}

// ---- Office documents ----

class OfficeKinds : public FileKinds
{
protected:
    ZOfficeMedia *makeDocument(int type = MT_PPT, int pages = 10, int current = 2)
    {
        auto *document = makeKind<ZOfficeMedia>(type, "deck");
        document->setPageCount(pages);
        document->setCurrentPageIndex(current);
        return document;
    }
};

TEST_F(OfficeKinds, ARecordingStartsEachDocumentOnTheStartPageOfItsLastPlacement)
{
    // PowerPoint, Word and Excel turn; a PDF is none of the recorded kinds
    const struct
    {
        int type;
        int page;
    } cases[] = {{MT_PPT, 6}, {MT_Word, 6}, {MT_Excel, 6}, {MT_PDF, 0}};
    for (const auto &c : cases) {
        ZOfficeMedia *document = makeDocument(c.type, 10, 0);
        auto *first = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
        auto *last = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
        ASSERT_TRUE(first && last) << c.type;
        zvtest::changeRecord(first)->startPage = 3;
        zvtest::changeRecord(last)->startPage = 7;
        document->setCurrentPageIndex(0);
        ZProduceVideoDlg::prepareOfficePages({nullptr, program});
        EXPECT_EQ(document->currentPageIndex(), c.page) << c.type;
        // A start page past the end shows the last page
        zvtest::changeRecord(last)->startPage = 40;
        ZProduceVideoDlg::prepareOfficePages({program});
        EXPECT_EQ(document->currentPageIndex(), c.page ? 9 : 0) << c.type;
    }
    // Programs not handed over keep their documents' pages
    ZOfficeMedia *elsewhere = makeDocument(MT_PPT, 10, 5);
    ZProgramItem *other = makeProgram("other");
    other->createProgCoreObj();
    other->open(output, true);
    auto *placed = qobject_cast<ZProgramOfficeFileItem *>(placeKind(elsewhere, other->getLayer(0)));
    ASSERT_TRUE(placed);
    zvtest::changeRecord(placed)->startPage = 2;
    elsewhere->setCurrentPageIndex(5);
    ZProduceVideoDlg::prepareOfficePages({program});
    EXPECT_EQ(elsewhere->currentPageIndex(), 5);
}

TEST_F(OfficeKinds, PageLabelShowsPageAndCount)
{
    ZOfficeMedia *document = makeDocument();
    auto *file = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
    ASSERT_TRUE(file && file->renderRect() && file->renderRect()->renderFrame());
    ZRenderRectBase *rect = file->renderRect();
    file->showPageLabel(-1);
    EXPECT_EQ(rect->frameText(2), "3/10") << "-1 is the document's current page";
    EXPECT_EQ(rect->frameTextSize(2), 16);
    file->showPageLabel(7);
    EXPECT_EQ(rect->frameText(2), "7/10");

    file->setOutputPage(true);
    ASSERT_TRUE(rect->maskFrame()) << "the output page gets a mask frame";
    EXPECT_TRUE(file->isLabelRecreate());
    EXPECT_EQ(rect->frameText(2), "3/10");
    EXPECT_EQ(rect->frameTextSize(2), 100);
    file->setOutputPixSize(48);
    EXPECT_EQ(rect->frameTextSize(2), 48);

    document->setPageCount(0);
    file->showPageLabel(5);
    EXPECT_EQ(rect->frameText(2), "3/10") << "an empty document shows no new label";
}

TEST_F(OfficeKinds, FrameAndOpenedDocumentRefreshTheLabel)
{
    ZOfficeMedia *document = makeDocument(MT_PDF, 4, 1);
    document->setForward(1);
    auto *file = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
    ASSERT_TRUE(file && file->renderRect());
    zvtest::changeRecord(file)->follow = true;
    emit file->renderRect()->frameCreateSignal();
    EXPECT_EQ(file->renderRect()->frameText(2), "3/4") << "a following placement shows one page ahead";
    document->setCurrentPageIndex(3);
    document->setInitState(3);
    EXPECT_EQ(file->renderRect()->frameText(2), "4/4") << "never past the last page";
    document->setCurrentPageIndex(0);
    document->setInitState(1);
    EXPECT_EQ(file->renderRect()->frameText(2), "4/4") << "only an opened document relabels";
}

TEST_F(OfficeKinds, GotoPageTurnsTheDocument)
{
    ZOfficeMedia *document = makeDocument(MT_Word, 10, 2);
    auto *file = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
    ASSERT_TRUE(file);
    file->gotoPage(6, true);
    EXPECT_EQ(file->startPage(), 6);
    EXPECT_EQ(document->currentPageIndex(), 5) << "the document shows the page";
    EXPECT_EQ(file->renderRect()->frameText(2), "6/10");
    file->gotoPage(6, true);
    EXPECT_EQ(file->currentPage(), 6) << "already on the page: it becomes the current page";
    file->gotoPage(40, true);
    EXPECT_EQ(document->currentPageIndex(), 5) << "a page past the end is refused";

    ZProgramOfficeFileItem notOffice("{n}", makeMedia(MT_Video, "v"));
    notOffice.gotoPage(3, true);
    EXPECT_EQ(notOffice.startPage(), 1) << "only Office media turn pages";
}

TEST_F(OfficeKinds, PageSettingsReachTheClonesOfTheSameProgram)
{
    ZOfficeMedia *document = makeDocument();
    auto *first = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
    ASSERT_TRUE(first);
    auto *clone = new ZProgramOfficeFileItem(ZSafeObjectRegistry::createGuid(), document);
    clone->attachCore(document, first->coreObj(), false);
    ASSERT_TRUE(program->addProgFile(layer, clone, false));
    ZProgramItem *elsewhere = makeProgram("elsewhere");
    elsewhere->createProgCoreObj();
    elsewhere->open(output, true);
    auto *stranger = new ZProgramOfficeFileItem(ZSafeObjectRegistry::createGuid(), document);
    stranger->attachCore(document, first->coreObj(), false);
    ASSERT_TRUE(elsewhere->addProgFile(elsewhere->getLayer(0), stranger, false));

    first->gotoPage(4, false);
    EXPECT_EQ(clone->startPage(), 4);
    EXPECT_EQ(stranger->startPage(), 1) << "another program keeps its own";
    first->setStartPageSpecified(true);
    EXPECT_TRUE(clone->isStartPageSpecified());
    EXPECT_FALSE(stranger->isStartPageSpecified());

    first->setSyncEnabled(false);
    first->gotoPage(8, false);
    EXPECT_EQ(clone->startPage(), 4) << "sync switched off";
}

TEST_F(OfficeKinds, FollowSwapsTheEngineObjectAndRefreshesTheStartPage)
{
    ZOfficeMedia *document = makeDocument(MT_PPT, 10, 4);
    auto *file = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
    auto *follower = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
    ASSERT_TRUE(file && follower);
    zvtest::changeRecord(follower)->follow = true;
    IZorvaneMedia *before = file->coreObj();
    const QString beforeName = recording::nameOf(before);
    log.clear();
    file->setFollow(false, false);
    EXPECT_EQ(file->coreObj(), before) << "unchanged without force";

    file->setFollow(true, false);
    EXPECT_TRUE(file->follow());
    // A document draws its pages into one engine object that all its placements share: the
    // object is asked for again and stays.
    ASSERT_EQ(file->coreObj(), before);
    EXPECT_EQ(itemOf(file)->source, static_cast<IZorvaneRenderObject *>(file->coreObj()));
    EXPECT_EQ(log.count("engine.RemoveFile:" + beforeName + "()"), 0) << "the shared object stays";
    EXPECT_EQ(file->currentPage(), 6) << "following now, it runs one page ahead too";
    EXPECT_EQ(follower->currentPage(), 6) << "a following placement of the layer runs one ahead";
    file->setFollow(false, true);
    EXPECT_EQ(file->currentPage(), 5) << "not following: the document's current page";
    EXPECT_EQ(follower->currentPage(), 6);

    st_ProgramFileInfoStru record = *file->fileInfo();
    record.follow = true;
    record.startPage = 3;
    record.bOutputPage = true;
    IZorvaneMedia *swapped = file->coreObj();
    file->applyFileInfo(record, false);
    EXPECT_EQ(file->coreObj(), swapped) << "a record applies follow by force, on the document's one object";
    EXPECT_TRUE(file->follow());
    EXPECT_EQ(file->startPage(), 3);
    EXPECT_TRUE(file->isOutputPage());
    EXPECT_TRUE(file->renderRect()->maskFrame());
}

TEST_F(OfficeKinds, SpecifiedStartPageOffOutputTurnsToIt)
{
    ZProgramItem *edit = makeProgram("edit");
    edit->createProgCoreObj();
    edit->open(preedit, true);
    ZOfficeMedia *document = makeDocument(MT_PPT, 10, 0);
    auto *file = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document, edit->getLayer(0)));
    ASSERT_TRUE(file);
    zvtest::changeRecord(file)->startPage = 7;
    file->setStartPageSpecified(true);
    file->refreshStartPage();
    EXPECT_EQ(document->currentPageIndex(), 6) << "no output placement shares it: the document turns";
    EXPECT_EQ(file->renderRect()->frameText(2), "7/10");

    auto *onOutput = new ZProgramOfficeFileItem(ZSafeObjectRegistry::createGuid(), document);
    onOutput->attachCore(document, file->coreObj(), false);
    ASSERT_TRUE(program->addProgFile(layer, onOutput, false));
    document->setCurrentPageIndex(1);
    zvtest::changeRecord(file)->startPage = 9;
    file->refreshStartPage();
    EXPECT_EQ(document->currentPageIndex(), 1) << "an output placement is showing it: no turn";
    EXPECT_EQ(file->currentPage(), 2);
}

TEST_F(FileKinds, SingleFilesStartAtTheStoredStartOnFirstOpen)
{
    ZPlayProperty start;
    start.cutStart = 1500;
    const struct
    {
        int type;
        bool seeks;
    } cases[] = {{MT_Video, true}, {MT_Audio, true}, {MT_Picture, false}};
    for (const auto &c : cases) {
        ZMediaItemBase *item = makeMedia(c.type, "m");
        item->setDefaultPlayProperty(start);
        ZProgramFileItemBase *file = placeKind(item, nullptr, rectAt(0, 0, 100, 100), MT_Video);
        ASSERT_NE(file, nullptr);
        const QString core = recording::nameOf(file->coreObj());
        reportFileState(file, PS_OPENED);
        EXPECT_EQ(log.count(core + ".Seek(1500,0)"), c.seeks ? 1 : 0) << c.type;
        reportFileState(file, PS_PAUSED);
        reportFileState(file, PS_OPENED);
        EXPECT_EQ(log.count(core + ".Seek(1500,0)"), c.seeks ? 1 : 0) << "only the first open";
    }

    // No start point: no seek of its own.
    ZProgramFileItemBase *plain = placeKind(makeMedia(MT_Video, "plain"), nullptr, rectAt(0, 0, 100, 100), MT_Video);
    reportFileState(plain, PS_OPENED);
    EXPECT_TRUE(log.callsOf(recording::nameOf(plain->coreObj())).filter(".Seek(").isEmpty());
}

TEST_F(OfficeKinds, AResumedDocumentGoesBackToItsSavedPage)
{
    ZOfficeMedia *document = makeDocument(MT_PPT, 10, 0);
    ZProgramFileItemBase *file = placeKind(document);
    ASSERT_TRUE(qobject_cast<ZProgramOfficeFileItem *>(file));
    ZProgramFileItemBase *video = placeKind(makeMedia(MT_Video, "v"), nullptr, rectAt(0, 0, 100, 100), MT_Video);
    ZProgramManager::PositionMap positions;
    positions.insert(file->guid(), ZProgramManager::ResumeEntry{0, false});
    positions.insert(video->guid(), ZProgramManager::ResumeEntry{0, true});
    ZProgramManager::PageMap pages;
    pages.insert(file->guid(), 7);
    pages.insert(video->guid(), 3);
    ZProgramFlows::resumeFiles(positions, pages, ZProgramManager::millisecondTimer());
    EXPECT_EQ(document->currentPageIndex(), 6) << "the saved page counts from 1";
}

TEST_F(OfficeKinds, AReplacementTakesTheDocumentsPageSettings)
{
    ZOfficeMedia *document = makeDocument();
    auto *replaced = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
    ASSERT_TRUE(replaced);
    replaced->setFollow(true, false);
    replaced->setOutputPage(true);
    replaced->setOutputPixSize(48);
    auto *replacement = qobject_cast<ZProgramOfficeFileItem *>(placeKind(makeDocument(MT_PPT, 4, 0)));
    ASSERT_TRUE(replacement);
    replacement->copySettingsFrom(replaced, false, false, false);
    EXPECT_TRUE(replacement->follow());
    EXPECT_TRUE(replacement->isOutputPage());
    EXPECT_EQ(replacement->outputPixSize(), 48);
}

TEST_F(OfficeKinds, ClonesAndBatchReplacementsOfDocuments)
{
    container.kinds = true;
    ZOfficeMedia *document = makeDocument();
    auto *shown = qobject_cast<ZProgramOfficeFileItem *>(placeKind(document));
    ASSERT_TRUE(shown);
    shown->setFollow(true, false);
    shown->setOutputPage(true);
    shown->setOutputPixSize(48);

    // A clone shows its own page: it neither follows nor shows the output page.
    ZDataPack pack = shown->pack().clone();
    pack.setValue("guid", ZSafeObjectRegistry::createGuid());
    auto *clone = qobject_cast<ZProgramOfficeFileItem *>(shown->clone(pack, nullptr, true, "invalid"));
    ASSERT_TRUE(clone);
    EXPECT_FALSE(clone->follow());
    EXPECT_FALSE(clone->isOutputPage());
    EXPECT_EQ(clone->cloneID(), shown->cloneID());

    // A batch replacement made on a template takes the replaced document's page settings.
    auto *replaced = qobject_cast<ZProgramOfficeFileItem *>(placeKind(makeDocument(MT_PPT, 4, 0)));
    ASSERT_TRUE(replaced);
    replaced->setFollow(true, false);
    replaced->setOutputPage(true);
    replaced->setOutputPixSize(60);
    ZDataPack fresh = clone->pack().clone();
    fresh.setValue("guid", ZSafeObjectRegistry::createGuid());
    auto *made = qobject_cast<ZProgramOfficeFileItem *>(clone->createReplacement(fresh, nullptr, replaced));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->follow());
    EXPECT_TRUE(made->isOutputPage());
    EXPECT_EQ(made->outputPixSize(), 60);
    container.kinds = false;
}

// A stream's first size reaches a placed file without moving it; a later size, after the
// rectangles were asked to refit, re-lays them at the new size from their first corner.
TEST_F(FileKinds, AStreamsFirstSizeKeepsThePlaceALaterOneReLaysTheFile)
{
    ZMediaItemBase *stream = makeMedia(0x80, "stream");
    ZProgramFileItemBase *file = place(layer, stream, rectAt(10, 20, 100, 100));
    ASSERT_NE(file, nullptr);
    ASSERT_FALSE(file->getRenderRectList().isEmpty());
    ZRenderRectBase *rect = file->getRenderRectList().first();
    const auto widthOf = [rect] { return rect->dstRect().pt[3].x - rect->dstRect().pt[0].x; };
    EXPECT_FALSE(file->isAlreadySized());

    stream->info().width = 1280;
    stream->info().height = 720;
    stream->applySizeToHolders(true);
    EXPECT_EQ(rect->info().size, QSize(1280, 720));
    EXPECT_DOUBLE_EQ(widthOf(), 100.0) << "the first size keeps the operator's placement";
    EXPECT_EQ(file->fileInfo()->width, 1280);
    EXPECT_TRUE(file->isAlreadySized());

    stream->info().width = 320;
    stream->info().height = 240;
    stream->applySizeToHolders(false);
    EXPECT_EQ(rect->info().size, QSize(320, 240));
    EXPECT_DOUBLE_EQ(widthOf(), 100.0) << "without refit only the source size changes";

    stream->info().width = 640;
    stream->info().height = 480;
    stream->applySizeToHolders(true);
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[0].x, 10.0);
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[0].y, 20.0);
    EXPECT_DOUBLE_EQ(widthOf(), 640.0) << "a file sized before is re-laid at the native size";
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[3].y - rect->dstRect().pt[0].y, 480.0);
}

// A workbook placed before its sheet is known: once the sheet record is read, the placed file takes
// the page size; every new page setting (margins added) re-lays it again from its first corner.
TEST_F(OfficeKinds, APlacedWorkbookTakesItsPageSizeOnceKnownAndAfterEveryNewSetting)
{
    const QString book = zvtest::privateRoot() + QStringLiteral("/sheets/") + ZSafeObjectRegistry::createGuid()
                         + QStringLiteral(".xlsx");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(book).path()));
    {
        QFile file(book);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("book");
    }
    // The sheet record the document player writes: a picture 300 x 200 of two rows.
    const QString cache = ZMD5CacheManager::instance()->officeCachePath(book);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).path()));
    {
        ExcelPageCache sheet;
        sheet.image = QImage(300, 200, QImage::Format_ARGB32_Premultiplied);
        sheet.image.fill(Qt::red);
        sheet.columns = {300.0};
        sheet.rows = {100.0, 200.0};
        QFile file(cache);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream stream(&file);
        stream << sheet;
    }
    ZExcelMediaItem *workbook = makeWorkbookItem(book);
    ASSERT_EQ(QSize(workbook->info().width, workbook->info().height), QSize(1920, 1080)) << "the size before the sheet";

    ZProgramFileItemBase *file = placeKind(workbook, nullptr, rectAt(10, 20, 1920, 1080));
    ASSERT_NE(file, nullptr);
    ASSERT_FALSE(file->getRenderRectList().isEmpty());
    ZRenderRectBase *rect = file->getRenderRectList().first();
    const auto placed = [rect] {
        const PointRect &r = rect->dstRect();
        return QRectF(r.pt[0].x, r.pt[0].y, r.pt[3].x - r.pt[0].x, r.pt[3].y - r.pt[0].y);
    };

    workbook->initMedia();
    ASSERT_TRUE(zvtest::waitUntil([&] { return workbook->initState() != 2; }, 10000));
    ASSERT_EQ(workbook->initState(), 3) << qPrintable(workbook->info().excp);
    EXPECT_EQ(placed(), QRectF(10, 20, 300, 200)) << "the page size once the sheet is known";
    EXPECT_EQ(rect->info().size, QSize(300, 200));

    const struct
    {
        QSize page;
        int left, top, right, bottom;
    } settings[] = {{{624, 276}, 0, 0, 0, 0}, {{400, 150}, 5, 3, 7, 2}, {{300, 200}, 0, 0, 0, 0}};
    for (const auto &c : settings) {
        ExcelPageSetting layout = workbook->pageSetting();
        layout.pageSize = c.page;
        layout.m1 = c.left;
        layout.m2 = c.top;
        layout.m3 = c.right;
        layout.m4 = c.bottom;
        workbook->applyLayout(layout);
        const QSize whole(c.page.width() + c.left + c.right, c.page.height() + c.top + c.bottom);
        EXPECT_EQ(placed(), QRectF(QPointF(10, 20), QSizeF(whole))) << c.page.width() << "x" << c.page.height();
        EXPECT_EQ(rect->info().size, whole);
        EXPECT_EQ(file->fileInfo()->width, whole.width());
    }

    // An unset page size on a known sheet is the sheet's own, never a size of -1.
    ExcelPageSetting unset = workbook->pageSetting();
    unset.pageSize = QSize(-1, -1);
    unset.m1 = unset.m2 = unset.m3 = unset.m4 = 0;
    workbook->applyLayout(unset);
    EXPECT_EQ(workbook->pageSetting().pageSize, QSize(300, 200));
    EXPECT_EQ(QSize(workbook->info().width, workbook->info().height), QSize(300, 200));
}

// The document player converts a workbook made by LibreOffice; the file placed before that takes
// the sheet's page size, then a new page setting's.
class OfficeWorkbooks : public FileKinds
{
protected:
    void SetUp() override
    {
        FileKinds::SetUp();
        ASSERT_TRUE(QFile::copy(zvtest::binaryPath(QStringLiteral("DocHost")), players.filePath(QStringLiteral("DocHost"))));
        ZThreadHelper *worker = ZThreadHelper::instance();
        if (!worker->invoker())
            worker->startAndWait();
        ZPlayerProtocol::setProgramFolder(players.path());
        ZOfficeServer::startUp();
        m_started = true;
        ASSERT_TRUE(zvtest::waitUntil([] { return ZOfficeServer::instance()->isListening(); }, 10000));
    }
    void TearDown() override
    {
        FileKinds::TearDown();
        if (m_started) {
            ZOfficeServer::shutDown();
            ZPlayerProtocol::setProgramFolder(QString());
        }
    }
    QTemporaryDir players;
    bool m_started = false;
};

TEST_F(OfficeWorkbooks, AWorkbookPlacedBeforeItsSheetTakesThePageSize)
{
    const QString folder = players.filePath(QStringLiteral("books"));
    const zvtest::Workbook small{0, 0, {48, 48, 48}, {15, 15, 15, 15}, {}};
    const QString error = zvtest::makeWorkbook(folder, QStringLiteral("small"), small);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    const QString book = folder + QStringLiteral("/small.xlsx");
    // Converted once; the item placed next reads the sheet record the player wrote.
    ZExcelMediaItem *converted = makeWorkbookItem(book);
    converted->initMedia();
    ASSERT_TRUE(zvtest::waitUntil([&] { return converted->initState() != 2; }, 90000)) << "still converting";
    ASSERT_EQ(converted->initState(), 3) << qPrintable(converted->info().excp);

    ZExcelMediaItem *workbook = makeWorkbookItem(book);
    ZProgramFileItemBase *file = placeKind(workbook, nullptr, rectAt(40, 30, 1920, 1080));
    ASSERT_NE(file, nullptr);
    ASSERT_FALSE(file->getRenderRectList().isEmpty());
    ZRenderRectBase *rect = file->getRenderRectList().first();
    const auto placedSize = [rect] {
        const PointRect &r = rect->dstRect();
        return QSizeF(r.pt[3].x - r.pt[0].x, r.pt[3].y - r.pt[0].y);
    };
    EXPECT_EQ(placedSize(), QSizeF(1920, 1080));
    workbook->initMedia();
    ASSERT_TRUE(zvtest::waitUntil([&] { return workbook->initState() != 2; }, 10000));
    ASSERT_EQ(workbook->initState(), 3) << qPrintable(workbook->info().excp);
    const QSize page = workbook->pageSetting().pageSize;
    EXPECT_EQ(page, workbook->sheet().image.size()) << "a sheet lower than 1080 is one page";
    EXPECT_LT(page.width(), 400);
    EXPECT_EQ(placedSize(), QSizeF(page));
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[0].x, 40.0);

    ExcelPageSetting layout = workbook->pageSetting();
    layout.pageSize = QSize(624, 276);
    layout.m1 = 8;
    layout.m3 = 12;
    workbook->applyLayout(layout);
    EXPECT_EQ(placedSize(), QSizeF(644, 276));
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[0].y, 30.0);
}
