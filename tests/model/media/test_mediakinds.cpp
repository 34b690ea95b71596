// Item kinds made by the media model: pictures drawn in memory and handed to the real engine,
// effect entries of the catalogue, playlists, the office kinds of their packs and the office
// server's start-up and exit hooks.
#include <QCoreApplication>
#include <QImage>
#include <atomic>

#include "engine/core/memoryimageinfo.h"
#include "engine/core/izorvanefile.h"
#include "mediafixture.h"
#include "kinds/bridge/st_officemediastru.h"
#include "model/media/st_virtualmediastru.h"
#include "model/media/zcoreimagemediaitembase.h"
#include "base/core/zdatapack.h"
#include "model/media/zeffectmediaitem.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "model/media/zfilemediaitem.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/pdf/zpdfmediaitem.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/common/zthreadhelper.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"
#include "platform/zorvaneres/zorvaneres.h"

using namespace mediatest;

namespace {

// Draws a 32 x 16 picture and counts what the engine asked.
class DrawnItem : public ZCoreImageMediaItemBase
{
public:
    explicit DrawnItem(bool alpha = true)
        : ZCoreImageMediaItemBase(0x800, ZSafeObjectRegistry::createGuid(), "drawn"), m_alpha(alpha)
    {
        picture = QImage(32, 16, QImage::Format_ARGB32);
        picture.fill(qRgba(200, 10, 20, 255));
        info().width = 32;
        info().height = 16;
    }
    bool hasAlpha() const override { return m_alpha; }
    const QImage &currentImage(IZorvaneFile *, bool) override
    {
        requests.fetch_add(1);
        return picture;
    }
    void onHoldersChanged(bool has) override { holderChanges << has; }
    void updateFromPack(const ZDataPack &) override {}

    QImage picture;
    std::atomic<int> requests{0};
    QList<bool> holderChanges;

private:
    bool m_alpha;
};

MEMORY_IMAGE_INFO untouchedRequest()
{
    MEMORY_IMAGE_INFO request{};
    request.timestamp = 40;
    request.duration = 40;
    request.width = 7;
    request.height = 5;
    request.rowSize = 3;
    request.colorType = CDT_BGR24;
    request.endOfStream = 1;
    return request;
}

ZDataPack officePack(int type, const QString &path)
{
    st_OfficeMediaStru record;
    record.type = type;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.path = path;
    record.autoPlay = true;
    record.timeInterval = 2500;
    ZDataPack pack;
    pack.setName("file");
    record.pack(pack);
    return pack;
}

class MediaKinds : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        ZorvaneRes::init();
        savedCatalogue = g_EffectStringList;
    }
    void TearDown() override
    {
        MediaTest::TearDown();
        g_EffectStringList = savedCatalogue;
    }
    ZMediaManager *manager = ZMediaManager::instance();
    QList<EffectCatalogueEntry> savedCatalogue;
};

} // namespace

TEST_F(MediaKinds, AMemoryPictureIsDescribedByTheItemState)
{
    DrawnItem item;
    const QImage &failure = ZCoreImageMediaItemBase::failurePicture();
    ASSERT_FALSE(failure.isNull()) << "the failure picture is a resource";
    ASSERT_EQ(failure.format(), QImage::Format_ARGB32);

    struct Case
    {
        int state;
        bool alpha;
        int width, height, rowSize, colorType;
        const uchar *pixels;
    };
    const Case cases[] = {
        {3, true, 32, 16, 128, CDT_BGRA, item.picture.constScanLine(0)},
        {3, false, 32, 16, 128, CDT_BGR0, item.picture.constScanLine(0)},
        {4, true, failure.width(), failure.height(), failure.width() * 4, CDT_BGRA, failure.constScanLine(0)},
        {2, true, 7, 5, 28, CDT_BGRA, nullptr},
        {2, false, 7, 5, 28, CDT_BGR0, nullptr},
    };
    for (const Case &c : cases) {
        DrawnItem kind(c.alpha);
        kind.setInitState(c.state);
        MEMORY_IMAGE_INFO request = untouchedRequest();
        kind.produce(nullptr, &request, nullptr);
        const uchar *expected = c.state == 3 ? kind.picture.constScanLine(0) : c.pixels;
        EXPECT_EQ(request.pixels, expected) << c.state << c.alpha;
        EXPECT_EQ(request.width, c.width) << c.state;
        EXPECT_EQ(request.height, c.height) << c.state;
        EXPECT_EQ(request.rowSize, c.rowSize) << c.state;
        EXPECT_EQ(request.colorType, c.colorType) << c.state;
        EXPECT_EQ(request.timestamp, 0) << c.state;
        EXPECT_EQ(request.duration, 0) << c.state;
        EXPECT_EQ(request.endOfStream, 0) << c.state;
    }

    DrawnItem empty;
    empty.picture = QImage();
    MEMORY_IMAGE_INFO request = untouchedRequest();
    empty.produce(nullptr, &request, nullptr);
    EXPECT_EQ(request.pixels, nullptr) << "no picture: the request is left as it was";
    EXPECT_EQ(request.timestamp, 40);
    EXPECT_EQ(request.rowSize, 3);
    EXPECT_EQ(request.colorType, CDT_BGR24);
    EXPECT_EQ(request.endOfStream, 1);
}

TEST_F(MediaKinds, TheEngineAsksTheItemForItsPicturesWhileHoldersHoldIt)
{
    auto *item = new DrawnItem;
    ASSERT_TRUE(manager->registerCreatedItem(item));
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
    Holder first;
    Holder second;
    IZorvaneMedia *core = first.createCore(item, 0);
    ASSERT_NE(core, nullptr);
    EXPECT_NE(dynamic_cast<IZorvaneFile *>(core), nullptr);
    EXPECT_EQ(second.createCore(item, 0), core) << "one object for every holder";
    EXPECT_EQ(manager->itemOfCore(core).get(), item);
    EXPECT_EQ(item->holderChanges, QList<bool>({true})) << "the flag changes once";
    ASSERT_EQ(core->Play(0), 0);
    EXPECT_TRUE(waitFor([item] { return item->requests.load() > 2; })) << "the engine pulls frames from the item";

    first.releaseCore(item, core);
    EXPECT_EQ(item->holderChanges, QList<bool>({true}));
    EXPECT_TRUE(manager->itemOfCore(core)) << "still held";
    second.releaseCore(item, core);
    EXPECT_EQ(item->holderChanges, QList<bool>({true, false}));
    EXPECT_FALSE(item->hasCore());
}

TEST_F(MediaKinds, TheEffectLibraryHoldsOneEntryPerCatalogueEffect)
{
    const QString picture = folder.filePath("blur.png");
    QImage drawn(24, 12, QImage::Format_ARGB32);
    drawn.fill(Qt::green);
    ASSERT_TRUE(drawn.save(picture));
    const RenderEffectParams hsla = {{"hue", 0.5f}, {"alpha", 1.0f}};
    g_EffectStringList = {{25, picture, QString::fromUtf8("色调"), "Hsla", hsla},
                          {26, QString(), QString::fromUtf8("裁剪"), "Clip", {{"left", 0.0f}}}};
    Recorder recorder({1601});
    manager->createDefaultGroups(false);
    manager->createDefaultGroups(false);
    ZMediaGroup *effects = manager->topGroup(64);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->guid(), "{470E1DFA-3338-4CA2-81F9-C7B37603AE89}");
    EXPECT_EQ(effects->name(), QString::fromUtf8("特效"));
    EXPECT_EQ(effects->acceptTypes(), 0x2000000);
    const QList<ZMediaGroup *> tops = manager->topGroups();
    EXPECT_EQ(tops.indexOf(effects), tops.indexOf(manager->topGroup(8)) + 1) << "made after the pre-plan library";
    EXPECT_EQ(tops.last(), manager->topGroup(ZMediaManager::ProgramGroupType)) << "the program library last";
    ASSERT_EQ(effects->childCount(), 2) << "filled once";
    auto *first = qobject_cast<ZEffectMediaItem *>(effects->children().at(0));
    auto *second = qobject_cast<ZEffectMediaItem *>(effects->children().at(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->effectType(), 25);
    EXPECT_EQ(first->params().size(), 2);
    EXPECT_EQ(first->params().at(0).value.toFloat(), 0.5f);
    EXPECT_EQ(first->name(), QString::fromUtf8("色调"));
    EXPECT_EQ(first->mediaType(), 0x2000000);
    EXPECT_EQ(first->mimeText(), "zmedia/effect");
    EXPECT_EQ(first->thumbnail().toImage().size(), QSize(24, 12)) << "the catalogue's picture";
    EXPECT_EQ(second->effectType(), 26);
    EXPECT_EQ(first->initState(), 3) << "initialised at once";
    EXPECT_EQ(manager->findItem(first->guid()), first);
    EXPECT_EQ(recorder.count(1601), 2);

    Holder holder;
    EXPECT_EQ(holder.createCore(first, 0), nullptr) << "an effect entry plays nothing";
    EXPECT_EQ(manager->createEffectItem(effects, first->guid(), 25, hsla), nullptr) << "its GUID is in use";
    EXPECT_EQ(effects->childCount(), 2);
}

TEST_F(MediaKinds, APlaylistIsMadeOfItsEntriesInOrder)
{
    manager->createDefaultGroups(false);
    ZMediaGroup *playlists = manager->topGroup(2);
    ASSERT_NE(playlists, nullptr);
    const QString video = makeClip("first.mp4", "video");
    ZMediaItemBase *file = manager->createFileItem(manager->topGroup(1), {}, 1, video);
    ASSERT_NE(file, nullptr);
    ZPlayListEntry known{video, "first", {}};
    known.property.length = 1000;
    ZPlayListEntry unknown{folder.filePath("absent.mp4"), "absent", {}};
    unknown.property.length = 2500;

    Recorder recorder({1601, 1610});
    const QString guid = ZSafeObjectRegistry::createGuid();
    auto *playlist =
        qobject_cast<ZPlayListMediaItem *>(manager->createPlaylist(playlists, guid, "evening", {known, unknown}));
    ASSERT_NE(playlist, nullptr);
    EXPECT_EQ(playlist->guid(), guid);
    EXPECT_EQ(playlist->name(), "evening");
    EXPECT_EQ(playlist->mediaType(), 0x400);
    EXPECT_EQ(playlist->parentNode(), playlists);
    EXPECT_EQ(playlists->children().last(), playlist) << "appended";
    EXPECT_EQ(recorder.count(1610), 0) << "added without notification";
    EXPECT_EQ(recorder.payloads(1601), QList<const void *>({playlist}));
    EXPECT_EQ(playlist->entryGuids(), QStringList({file->guid(), QString()}));
    EXPECT_EQ(playlist->entryLengths(), QList<qint64>({1000, 2500}));
    EXPECT_EQ(playlist->entryStartTime(1, 0), 1000);
    ASSERT_EQ(playlist->entries().size(), 2);
    EXPECT_EQ(playlist->entries().at(1).name, "absent");
    EXPECT_EQ(manager->findItem(guid), playlist);

    EXPECT_EQ(manager->createPlaylist(playlists, guid, "again", {}), nullptr) << "no second item under a GUID";
    EXPECT_EQ(playlists->childCount(), 1);
}

TEST_F(MediaKinds, OfficePacksGiveTheirKinds)
{
    const QString document = folder.filePath("deck.pptx");
    ZDataPack deckPack = officePack(0x40, document);
    deckPack.setValue("rwidth", 1280);
    deckPack.setValue("rheight", 720);
    auto *deck = qobject_cast<ZPowerPointMediaItem *>(manager->createItemFromPack(nullptr, deckPack));
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->renderSize(), QSize(1280, 720));
    EXPECT_EQ(deck->path(), document) << "paths keep their separators";
    auto *record = dynamic_cast<st_OfficeMediaStru *>(&deck->info());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->autoPlay);
    EXPECT_EQ(record->timeInterval, 2500);

    auto *again = manager->createItemFromPack(nullptr, officePack(0x40, document));
    EXPECT_NE(qobject_cast<ZPowerPointMediaItem *>(again), nullptr) << "a second item of the same file is kept";

    EXPECT_NE(qobject_cast<ZWordImageMediaItem *>(
                  manager->createItemFromPack(nullptr, officePack(0x2000, folder.filePath("a.docx")))),
              nullptr);
    EXPECT_NE(qobject_cast<ZPDFMediaItem *>(
                  manager->createItemFromPack(nullptr, officePack(0x4000, folder.filePath("a.pdf")))),
              nullptr);
    ZDataPack sheetPack = officePack(0x8000, folder.filePath("a.xlsx"));
    sheetPack.setValue("excelStream", QString::fromLatin1(QByteArray("layout").toBase64()));
    auto *sheet = qobject_cast<ZExcelMediaItem *>(manager->createItemFromPack(nullptr, sheetPack));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->extraState(), QByteArray("layout"));

    EXPECT_EQ(ZOfficeMedia::createFromPack(officePack(0x1, document)), nullptr) << "no office type, no item";

    PlainFileItem word(0x2000, ZSafeObjectRegistry::createGuid(), "w");
    const auto *wordRecord = dynamic_cast<const st_OfficeMediaStru *>(&word.info());
    ASSERT_NE(wordRecord, nullptr) << "the office record even before anything is read";
    EXPECT_EQ(wordRecord->timeInterval, 10000);
    EXPECT_EQ(wordRecord->forward, 1);
    EXPECT_TRUE(wordRecord->playing);
    ZDataPack bare;
    bare.setValue("type", 0x2000);
    st_OfficeMediaStru read;
    read.unpack(bare);
    EXPECT_EQ(read.timeInterval, 0) << "a missing key reads as 0";
    EXPECT_EQ(read.forward, 0);
}

TEST_F(MediaKinds, AVirtualRecordKeepsItsScreen)
{
    PlainFileItem screen(0x4000000, ZSafeObjectRegistry::createGuid(), "v");
    auto *record = dynamic_cast<st_VirtualMediaStru *>(&screen.info());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->screenID.isEmpty());
    EXPECT_EQ(record->width, 1920) << "the media record's defaults";
    record->screenID = "{screen-7}";
    ZDataPack pack;
    record->pack(pack);
    st_VirtualMediaStru read;
    read.unpack(pack);
    EXPECT_EQ(read.screenID, "{screen-7}");
    EXPECT_EQ(read.resourceid, screen.guid());
}

