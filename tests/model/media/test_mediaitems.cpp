// Media items and file items on the real engine with clips made by ffmpeg: probing, missing
// files, open failures, names, packs and the creator tables.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <typeinfo>

#include "engine/core/izorvanefile.h"
#include "mediafixture.h"
#include "model/media/st_imagemediastru.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zdatapack.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zfilewatcher.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zimagemediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediaregistrations.h"
#include "base/core/zmsgengine.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

using namespace mediatest;

namespace {

class MediaItems : public MediaTest
{
protected:
    ZFileMediaItem *added(int type, const QString &path)
    {
        auto *item = static_cast<ZFileMediaItem *>(
            ZMediaManager::instance()->createFileItem(nullptr, ZSafeObjectRegistry::createGuid(), type, path));
        EXPECT_NE(item, nullptr);
        return item;
    }
    static bool probed(ZMediaItemBase *item)
    {
        return waitFor([item] { return item->initState() == 3; });
    }
};

QImage pictureOf(const QString &resource)
{
    return QPixmap(resource).toImage();
}

} // namespace

TEST_F(MediaItems, ProbingFillsTheRecordByKind)
{
    const QString video = makeClip("clip.mp4", "video");
    const QString audio = makeClip("song.mp3", "audio");
    const QString picture = makeClip("still.png", "picture");
    ZFileMediaItem *v = added(1, video);
    ZFileMediaItem *a = added(2, audio);
    ZFileMediaItem *p = added(4, picture);
    EXPECT_EQ(v->name(), "clip.mp4");
    EXPECT_EQ(v->info().size, QFileInfo(video).size());
    EXPECT_EQ(v->mimeText(), "zmedia/video");
    EXPECT_EQ(a->color(), QColor(101, 179, 233, 255));
    ASSERT_TRUE(probed(v));
    ASSERT_TRUE(probed(a));
    ASSERT_TRUE(probed(p));
    EXPECT_EQ(v->info().width, 160);
    EXPECT_EQ(v->info().height, 120);
    EXPECT_NEAR(double(v->info().duration), 1000.0, 100.0);
    EXPECT_FLOAT_EQ(v->info().aspect, 1.0f);
    EXPECT_EQ(v->info().iSoundChannelNum, 2);
    EXPECT_TRUE(v->info().formatText.contains("264")) << qPrintable(v->info().formatText);
    EXPECT_EQ(a->info().width, 0) << "audio has no size even with a cover picture";
    EXPECT_EQ(a->info().height, 0);
    EXPECT_EQ(a->info().iSoundChannelNum, 1);
    EXPECT_EQ(p->info().duration, 60000);
    EXPECT_EQ(p->info().width, 200);
    EXPECT_EQ(v->sourceState(), 7);
}

TEST_F(MediaItems, AMissingFileGivesSourceStateSixAndKeepsTheInitState)
{
    ZFileMediaItem *fresh = added(1, folder.filePath("gone.mp4"));
    ASSERT_TRUE(waitFor([fresh] { return fresh->sourceState() == 6; }));
    EXPECT_EQ(fresh->initState(), 2) << "a new item keeps initialising";

    ZDataPack pack;
    st_MediaInfoStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.type = 1;
    record.path = folder.filePath("gone too.mp4");
    record.name = "stored";
    record.pack(pack);
    pack.setName("file");
    ZMediaItemBase *stored = ZMediaManager::instance()->createItemFromPack(nullptr, pack);
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(waitFor([stored] { return stored->sourceState() == 6; }));
    EXPECT_EQ(stored->initState(), 3) << "an item read back keeps state 3";
    EXPECT_EQ(stored->name(), "stored");
    EXPECT_EQ(stored->displayThumbnail().toImage(),
              pictureOf(":/mediaitem/Resources/mediaItem/icon_tools_lossfile.png"));
}

TEST_F(MediaItems, AnOpenFailureFailsTheItemAndItsPlaylists)
{
    const QString video = makeClip("doomed.mp4", "video");
    ZFileMediaItem *item = added(1, video);
    ASSERT_TRUE(probed(item));
    auto *playlist = new ZPlayListMediaItem(ZSafeObjectRegistry::createGuid(), "list");
    playlist->setEntryGuids({item->guid()});
    ASSERT_TRUE(ZMediaManager::instance()->registerCreatedItem(playlist));
    ASSERT_TRUE(waitFor([] { return ZMediaManager::instance()->pendingInits() == 0; })) << "its own start";
    ASSERT_TRUE(QFile::remove(video));

    Holder holder;
    IZorvaneMedia *core = holder.createCore(item, 0);
    ASSERT_NE(core, nullptr) << "the object is returned all the same";
    EXPECT_EQ(item->info().excp, QString::fromUtf8("内核打开失败"));
    EXPECT_TRUE(item->hasCore());
    ASSERT_TRUE(waitFor([item] { return item->initState() == 4; }));
    EXPECT_EQ(playlist->initState(), 4);
    ASSERT_TRUE(waitFor([item] { return item->sourceState() == 6; })) << "the watcher saw the file go";
    const QImage lost = pictureOf(":/mediaitem/Resources/mediaItem/icon_tools_lossfile.png");
    ASSERT_FALSE(lost.isNull());
    EXPECT_EQ(item->displayThumbnail().toImage(), lost) << "a missing source shows the lost-file picture";
    holder.releaseCore(item, core);
}

// A file whose bytes are no media, and a clip cut off after its first bytes: the item fails, its
// tile shows the failure picture, not a sound item's or an empty one
TEST_F(MediaItems, ADamagedFileFailsAndShowsTheFailurePicture)
{
    const QString whole = makeClip("whole.mp4", "video");
    const QString garbage = folder.filePath("garbage.mp4");
    const QString cut = folder.filePath("cut.mp4");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray noise(8192, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 7919 + 13) % 251);
        f.write(noise);
        QFile source(whole);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QFile c(cut);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(source.read(700));
    }
    const QImage failed = pictureOf(":/mediaitem/Resources/mediaItem/icon_fail_num.png");
    ASSERT_FALSE(failed.isNull());
    for (const QString &path : {garbage, cut}) {
        SCOPED_TRACE(path.toStdString());
        ZFileMediaItem *item = added(1, path);
        ASSERT_NE(item, nullptr);
        Holder holder;
        IZorvaneMedia *core = holder.createCore(item, 0);
        EXPECT_TRUE(waitFor([item] { return item->initState() == 4; })) << "init state " << item->initState();
        EXPECT_EQ(item->displayThumbnail().toImage(), failed);
        // A probe that ends after the failed open (a busy machine) leaves the item failed
        EXPECT_TRUE(item->initMedia());
        EXPECT_EQ(item->initState(), 4) << "a late probe marked the failed item loaded";
        if (core)
            holder.releaseCore(item, core);
    }
}

TEST_F(MediaItems, AnOpenedObjectReportsItsSizeThroughTheEngine)
{
    const QString video = makeClip("sized.mp4", "video");
    ZFileMediaItem *item = added(1, video);
    ASSERT_TRUE(probed(item));
    item->info().width = 1;
    item->info().iSoundChannelNum = 0;
    item->setInitState(2);
    Holder holder;
    IZorvaneMedia *core = holder.createCore(item, 0);
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(waitFor([item] { return item->initState() == 3; })) << "state 2 (opened) from the engine";
    EXPECT_EQ(item->info().width, 160);
    EXPECT_EQ(item->info().iSoundChannelNum, 2);
    EXPECT_TRUE(waitFor([&holder] { return holder.notified.contains(PS_OPENED); }));
    holder.releaseCore(item, core);
}

TEST_F(MediaItems, TypeNamesAndRenaming)
{
    const QList<QPair<int, QString>> names = {
        {1, QString::fromUtf8("视频文件")},   {0x2000, QString::fromUtf8("word文件")},
        {0x4000000, QString()},               {0x2000000, QString::fromUtf8("未知类型")},
        {0x40000000, QString::fromUtf8("未知类型")}, {0x20000, QString::fromUtf8("播放预案")},
    };
    for (const auto &entry : names)
        EXPECT_EQ(ZMediaItemBase::typeName(entry.first), entry.second) << entry.first;

    Recorder recorder({1605});
    ZFileMediaItem *item = added(1, makeClip("named.mp4", "video"));
    QSignalSpy renamed(item, &ZMediaItemBase::nameChanged);
    const QString exact(128, QLatin1Char('n'));
    item->rename(exact, true);
    EXPECT_EQ(item->name(), exact);
    item->rename(exact + "x", true);
    EXPECT_EQ(item->name(), exact) << "129 characters become 128";
    item->rename("quiet", false);
    EXPECT_EQ(recorder.payloads(1605), (QList<const void *>{item, item}));
    EXPECT_EQ(renamed.count(), 2);
}

TEST_F(MediaItems, PackReadBackRenamesAndMovesTheFile)
{
    const QString video = makeClip("first.mp4", "video");
    ZFileMediaItem *item = added(1, video);
    ZDataPack pack;
    item->writePack(pack);
    EXPECT_EQ(pack.name(), "file");
    EXPECT_FALSE(pack.value("bAlwaysOpen").toBool());
    EXPECT_EQ(pack.childCount(), 0) << "no split child without pieces";

    Recorder recorder({1605});
    pack.setValue("name", "renamed");
    pack.setValue("interLacedMode", item->interlacedMode());
    item->updateFromPack(pack);
    EXPECT_EQ(item->name(), "renamed");
    EXPECT_EQ(recorder.count(1605), 1);

    pack.setValue("interLacedMode", 1);
    item->updateFromPack(pack);
    EXPECT_EQ(item->interlacedMode(), 1);

    ZFileWatcher *watcher = ZMediaManager::instance()->fileWatcher();
    EXPECT_EQ(watcher->trackCount(video), 1);
    const QString moved = folder.filePath("not there.mp4");
    pack.setValue("path", moved);
    item->updateFromPack(pack);
    EXPECT_EQ(item->path(), moved);
    EXPECT_EQ(watcher->trackCount(video), 0);
    EXPECT_EQ(watcher->trackCount(moved), 1);
    EXPECT_EQ(item->sourceState(), 6);
}

TEST_F(MediaItems, CreatorTablesByType)
{
    ZMediaManager *manager = ZMediaManager::instance();
    const auto &items = ZGlobalInitializer::instance()->mediaItemCreators();
    const auto &infos = ZGlobalInitializer::instance()->mediaInfoCreators();
    const int itemEntries = items.size();
    for (int type : {0x100, 0x200, 0x10000, 0x2000000, 0x4000000, 0x400, 0x20000}) {
        ZDataPack pack;
        pack.setName("file");
        pack.setValue("type", type);
        pack.setValue("resourceid", ZSafeObjectRegistry::createGuid());
        EXPECT_EQ(manager->createItemFromPack(nullptr, pack), nullptr) << type;
    }
    EXPECT_EQ(items.size(), itemEntries) << "looking up a type adds no entry";
    EXPECT_TRUE(items.contains(0x1));
    EXPECT_TRUE(items.contains(0x2));
    EXPECT_TRUE(items.contains(0x20000000)) << "the LED cabinet picture has its own creator";
    EXPECT_TRUE(ZGlobalInitializer::instance()->programFileItemCreators().contains(0x1));
    EXPECT_FALSE(ZGlobalInitializer::instance()->programFileItemCreators().contains(0x2));

    ZDataPack audio;
    st_MediaInfoStru record;
    record.type = 2;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.path = makeClip("table.mp3", "audio");
    record.pack(audio);
    ZMediaItemBase *made = manager->createItemFromPack(nullptr, audio);
    EXPECT_NE(qobject_cast<ZFileMediaItem *>(made), nullptr);

    EXPECT_FALSE(infos.contains(0x20));
    PlainFileItem device(0x20, ZSafeObjectRegistry::createGuid(), "dev");
    EXPECT_EQ(typeid(device.info()), typeid(st_MediaInfoStru)) << "no creator: a plain record";
    EXPECT_EQ(device.info().excp, "Unkown Exception");
    PlainFileItem preplan(0x20000, ZSafeObjectRegistry::createGuid(), "plan");
    EXPECT_NE(dynamic_cast<st_PreplanMediaStru *>(&preplan.info()), nullptr);
    EXPECT_EQ(preplan.info().type, 0x20000);
    EXPECT_EQ(imageSequenceFilters(), QStringList({"*.png", "*.jpg", "*.tif"}));
}

TEST_F(MediaItems, AFileItemFromItsSavedRecordKeepsTheOperatorsSettings)
{
    // A clip as a saved library holds it, with the operator's own settings, which no probe gives:
    // upper field first, HDR to SDR on
    st_MediaInfoStru saved;
    saved.type = 1;
    saved.resourceid = ZSafeObjectRegistry::createGuid();
    saved.path = makeClip("kept.mp4", "video");
    saved.interLacedMode = 0;
    saved.bHdrToSdr = true;
    ZDataPack pack;
    pack.setName("file");
    saved.pack(pack);
    auto *item = qobject_cast<ZFileMediaItem *>(ZMediaManager::instance()->createItemFromPack(nullptr, pack));
    ASSERT_NE(item, nullptr);
    const st_MediaInfoStru &read = item->info();
    EXPECT_EQ(read.resourceid, saved.resourceid);
    EXPECT_EQ(read.path, saved.path);
    EXPECT_EQ(read.interLacedMode, 0) << "the deinterlacing chosen comes back";
    EXPECT_EQ(item->interlacedMode(), 0);
    EXPECT_TRUE(read.bHdrToSdr);
    EXPECT_TRUE(item->isHdrToSdr());
}

TEST_F(MediaItems, ANewItemOfAChangedFileDropsTheFilesStaleCachedPictures)
{
    // Content of its own: the cache shares a folder between files of equal content
    const QString path = folder.filePath("changing.png");
    QImage own(48, 27, QImage::Format_RGB32);
    own.fill(QColor(12, 34, 56));
    ASSERT_TRUE(own.save(path));
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    ASSERT_NE(cache, nullptr);
    {
        ZFileMediaItem first(4, ZSafeObjectRegistry::createGuid(), path);
    }
    const QString stale = cache->thumbnailPath(path);
    ASSERT_FALSE(stale.isEmpty());
    QFile picture(stale);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("old picture");
    picture.close();
    // Other content, a later modification time
    own.fill(QColor(200, 100, 50));
    ASSERT_TRUE(own.save(path));
    QFile touched(path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    ZFileMediaItem second(4, ZSafeObjectRegistry::createGuid(), path);
    EXPECT_FALSE(QFileInfo::exists(stale)) << "the picture of the old content is gone";
    EXPECT_NE(cache->thumbnailPath(path), stale);
}

TEST_F(MediaItems, APictureKeepsItsOptimisationInItsOwnRecord)
{
    // The registered record creator of pictures, and an item of the type before anything is read
    const auto &infos = ZGlobalInitializer::instance()->mediaInfoCreators();
    ASSERT_TRUE(infos.contains(0x4));
    const QSharedPointer<st_MediaInfoStru> fresh = infos.value(0x4)();
    const auto *blank = dynamic_cast<const st_ImageMediaStru *>(fresh.data());
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->bPictureOpt);
    EXPECT_EQ(blank->optWidth, 3840);
    EXPECT_EQ(blank->optHeight, 2160);
    PlainFileItem unread(0x4, ZSafeObjectRegistry::createGuid(), "still");
    EXPECT_EQ(typeid(unread.info()), typeid(st_ImageMediaStru));

    // The library's picture: the switch and the size live in the base's record
    const QString picture = makeClip("record.png", "picture");
    auto *item = qobject_cast<ZImageMediaItem *>(
        ZMediaManager::instance()->createFileItem(nullptr, ZSafeObjectRegistry::createGuid(), 4, picture));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(probed(item));
    EXPECT_EQ(&item->imageInfo(), &item->info()) << "one record, shared with the base";
    item->setOptSize(100, 50);
    item->storePictureOpt(true);
    EXPECT_EQ(item->imageInfo().optWidth, 100);
    EXPECT_TRUE(item->imageInfo().bPictureOpt);

    // Stored after the common keys, in the record's order
    ZDataPack pack;
    item->writePack(pack);
    const QStringList keys = pack.attributes().keys();
    ASSERT_GE(keys.size(), 4);
    EXPECT_EQ(keys.mid(keys.size() - 3), QStringList({"bPictureOpt", "optWidth", "optHeight"}));
    EXPECT_TRUE(pack.value("bPictureOpt").toBool());
    EXPECT_EQ(pack.value("optWidth").toInt(), 100);
    EXPECT_EQ(pack.value("optHeight").toInt(), 50);

    // Read back through the type's creator: a copy missing meanwhile is made again (the switch stays)
    pack.setValue("resourceid", ZSafeObjectRegistry::createGuid());
    ZMediaItemBase *read = ZMediaManager::instance()->createItemFromPack(nullptr, pack);
    auto *again = qobject_cast<ZImageMediaItem *>(read);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(typeid(again->info()), typeid(st_ImageMediaStru));
    EXPECT_TRUE(again->isPictureOpt());
    EXPECT_EQ(again->optSize(), QSize(100, 50));
    EXPECT_EQ(again->path(), picture);
    ASSERT_TRUE(waitFor([again] { return again->info().width == 100; }, 30000)) << "the copy made again is in use";
    EXPECT_TRUE(QFileInfo(again->optimizedPath()).isFile());
    EXPECT_EQ(again->pathInUse(), again->optimizedPath());

    // An older pack without the keys reads the record's defaults
    ZDataPack old;
    st_MediaInfoStru plain;
    plain.type = 4;
    plain.resourceid = ZSafeObjectRegistry::createGuid();
    plain.path = picture;
    plain.pack(old);
    auto *older = qobject_cast<ZImageMediaItem *>(ZMediaManager::instance()->createItemFromPack(nullptr, old));
    ASSERT_NE(older, nullptr);
    EXPECT_FALSE(older->isPictureOpt());
    EXPECT_EQ(older->optSize(), QSize(3840, 2160));

    // A changed record in a pack switches the item (optimisation off reads the own file's size)
    ZDataPack off = pack.clone();
    off.setValue("bPictureOpt", false);
    again->updateFromPack(off);
    EXPECT_FALSE(again->isPictureOpt());
    EXPECT_FALSE(again->imageInfo().bPictureOpt);
    EXPECT_EQ(again->info().width, 200);
    EXPECT_EQ(again->pathInUse(), picture);
}
