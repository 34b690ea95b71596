// Thumbnails on real files made by ffmpeg and the real engine's snapshot: the cache, picture
// reads, video snapshots, fixed icons, delivery by GUID, dropping queued jobs, the overview.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <memory>

#include "mediafixture.h"
#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zimagemediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "model/media/zthumbnailgetter.h"
#include "model/media/zthumbnailmanager.h"
#include "base/core/zuitables.h"
#include "model/media/zmediakindinfo.h"

using namespace mediatest;

namespace {

// An item of any type that opens nothing.
class TypedItem : public PlainFileItem
{
public:
    explicit TypedItem(int type) : PlainFileItem(type, ZSafeObjectRegistry::createGuid(), QStringLiteral("typed")) {}
};

class Thumbnails : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        getter = ZThumbnailGetter::instance();
        manager = ZThumbnailManager::instance();
        // The jobs a test of another suite left in this process (the library's items ask for their
        // pictures) end first: these tests count the jobs
        ASSERT_TRUE(waitFor([this] { return manager->runningJobs() == 0 && manager->queuedJobs() == 0; }, 30000))
            << manager->runningJobs() << " running, " << manager->queuedJobs() << " queued";
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        connection = QObject::connect(manager, &ZThumbnailManager::getMeidaImageDone,
                                      [this](ZMediaItemBase *item, const QImage &image) {
                                          delivered.append({item, image});
                                      });
    }
    void TearDown() override
    {
        QObject::disconnect(connection);
        waitFor([this] { return manager->runningJobs() == 0 && manager->queuedJobs() == 0; }, 20000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        MediaTest::TearDown();
    }

    // A clip long enough for the snapshot at two seconds; its content differs by name, since the
    // cache keeps one thumbnail per content.
    QString makeVideo(const QString &name)
    {
        const QString path = folder.filePath(name);
        return runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=192x108:rate=25:duration=3", "-c:v", "libx264",
                          "-preset", "ultrafast", "-metadata", "title=" + name, path})
                   ? path
                   : QString();
    }
    QString makeJpeg(const QString &name, int width, int height)
    {
        const QString path = folder.filePath(name);
        return runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=%1x%2").arg(width).arg(height), "-frames:v",
                          "1", path})
                   ? path
                   : QString();
    }
    int deliveriesFor(const ZMediaItemBase *item) const
    {
        int n = 0;
        for (const auto &d : delivered)
            n += d.first == item ? 1 : 0;
        return n;
    }
    QImage imageFor(const ZMediaItemBase *item) const
    {
        for (const auto &d : delivered) {
            if (d.first == item)
                return d.second;
        }
        return QImage();
    }
    bool settled()
    {
        return waitFor([this] { return manager->runningJobs() == 0 && manager->queuedJobs() == 0; }, 20000);
    }

    ZThumbnailGetter *getter = nullptr;
    ZThumbnailManager *manager = nullptr;
    QMetaObject::Connection connection;
    QList<QPair<ZMediaItemBase *, QImage>> delivered;
};

} // namespace

TEST_F(Thumbnails, AVideoGetsTheEngineSnapshotOnceAndTheCachedPictureAtOnceAfterwards)
{
    const QString video = makeVideo("clip.mp4");
    ASSERT_FALSE(video.isEmpty());
    ZFileMediaItem item(1, ZSafeObjectRegistry::createGuid(), video);
    Recorder recorder({2604});

    EXPECT_FALSE(getter->requestThumbnail(nullptr));
    EXPECT_TRUE(getter->requestThumbnail(&item));
    EXPECT_EQ(deliveriesFor(&item), 0) << "a first request runs on the pool";
    ASSERT_TRUE(waitFor([&] { return deliveriesFor(&item) == 1; }, 20000));
    EXPECT_EQ(imageFor(&item).size(), QSize(320, 180));
    const QString cached = ZMD5CacheManager::instance()->thumbnailPath(video);
    EXPECT_TRUE(cached.endsWith("/thumbnail.jpg"));
    EXPECT_TRUE(QFileInfo::exists(cached));
    EXPECT_EQ(item.thumbnail().size(), QSize(320, 180));
    ASSERT_TRUE(waitFor([&] { return recorder.count(2604) == 1; }));
    EXPECT_EQ(recorder.payloads(2604).value(0), &item);

    // The same content under another spelling of its path comes from the cache, inside the call
    getter->requestThumbnail(&item);
    EXPECT_EQ(deliveriesFor(&item), 2);
    ZFileMediaItem other(1, ZSafeObjectRegistry::createGuid(), QDir(folder.path()).filePath("./clip.mp4"));
    getter->requestThumbnail(&other);
    EXPECT_EQ(deliveriesFor(&other), 1);
    EXPECT_EQ(manager->queuedJobs() + manager->runningJobs(), 0);
}

TEST_F(Thumbnails, AnImageSequenceShowsItsFirstFrameStretchedToTheThumbnail)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("frames"));
    const QString frames = folder.filePath("frames");
    // The second frame sorts first by name: it is the one shown
    QImage frame(64, 64, QImage::Format_RGB32);
    frame.fill(QColor(20, 200, 40));
    ASSERT_TRUE(frame.save(frames + "/b.png"));
    frame.fill(QColor(200, 20, 40));
    ASSERT_TRUE(frame.save(frames + "/a.png"));
    std::unique_ptr<ZSOFramesMediaItem> sequence(
        ZSOFramesMediaItem::create(ZSafeObjectRegistry::createGuid(), frames, 25, nullptr));
    EXPECT_EQ(sequence->firstFramePath(), frames + "/a.png");

    EXPECT_TRUE(getter->requestThumbnail(sequence.get()));
    ASSERT_TRUE(waitFor([&] { return deliveriesFor(sequence.get()) == 1; }, 20000));
    const QImage shown = imageFor(sequence.get());
    ASSERT_EQ(shown.size(), QSize(320, 180)) << "stretched, its aspect ignored";
    EXPECT_EQ(QColor(shown.pixel(160, 90)).red(), 200);
    // Cached under the first frame: the next request answers at once, and the engine's preview
    // picture is that file
    const QString cached = ZMD5CacheManager::instance()->thumbnailPath(frames + "/a.png");
    EXPECT_TRUE(QFileInfo::exists(cached));
    EXPECT_EQ(manager->thumbnailPathOf(sequence.get()), cached);
    getter->requestThumbnail(sequence.get());
    EXPECT_EQ(deliveriesFor(sequence.get()), 2);

    // An empty folder has no first frame: nothing to show, nothing queued
    ASSERT_TRUE(QDir(folder.path()).mkpath("empty"));
    std::unique_ptr<ZSOFramesMediaItem> empty(
        ZSOFramesMediaItem::create(ZSafeObjectRegistry::createGuid(), folder.filePath("empty"), 25, nullptr));
    EXPECT_TRUE(empty->firstFramePath().isEmpty());
    EXPECT_TRUE(manager->thumbnailPathOf(empty.get()).isEmpty());
    getter->requestThumbnail(empty.get());
    EXPECT_EQ(manager->queuedJobs() + manager->runningJobs(), 0);
}

TEST_F(Thumbnails, APictureIsReadScaledIntoTheBoxAndCached)
{
    const QString wide = makeJpeg("wide.jpg", 1280, 720);
    const QString tall = makeJpeg("tall.jpg", 300, 600);
    ZImageMediaItem a(ZSafeObjectRegistry::createGuid(), wide);
    ZImageMediaItem b(ZSafeObjectRegistry::createGuid(), tall);
    getter->requestThumbnail(&a);
    getter->requestThumbnail(&b);
    ASSERT_TRUE(waitFor([&] { return deliveriesFor(&a) == 1 && deliveriesFor(&b) == 1; }));
    EXPECT_EQ(imageFor(&a).size(), QSize(320, 180));
    EXPECT_EQ(imageFor(&b).size(), QSize(90, 180));
    EXPECT_FALSE(imageFor(&a).hasAlphaChannel());
    QImage cached;
    EXPECT_TRUE(ZThumbnailManager::loadCachedThumbnail(wide, cached));
    EXPECT_EQ(cached.size(), QSize(320, 180));
}

TEST_F(Thumbnails, AMissingPictureGetsNoPictureOptimisedOrNot)
{
    const QString path = makeJpeg("gone.jpg", 640, 360);
    ZImageMediaItem item(ZSafeObjectRegistry::createGuid(), path);
    ASSERT_TRUE(QFile::remove(path));
    for (bool optimised : {false, true}) {
        item.storePictureOpt(optimised);
        getter->requestThumbnail(&item);
        EXPECT_EQ(manager->queuedJobs() + manager->runningJobs(), 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveriesFor(&item), 0);
    EXPECT_TRUE(item.thumbnail().isNull());
}

// The cache's look at a missing clip is the only one: no job starts, nothing is delivered; the
// same clip made again gets its job
TEST_F(Thumbnails, AMissingVideoStartsNoJob)
{
    const QString video = makeVideo("gone.mp4");
    const QString kept = folder.filePath("kept.mp4");
    ASSERT_TRUE(QFile::copy(video, kept));
    ASSERT_TRUE(QFile::remove(video));
    ZFileMediaItem item(1, ZSafeObjectRegistry::createGuid(), video);
    getter->requestThumbnail(&item);
    EXPECT_EQ(manager->queuedJobs() + manager->runningJobs(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveriesFor(&item), 0);

    ASSERT_TRUE(QFile::rename(kept, video));
    getter->requestThumbnail(&item);
    ASSERT_TRUE(waitFor([&] { return deliveriesFor(&item) == 1; }, 20000));
    EXPECT_FALSE(imageFor(&item).isNull());
}

TEST_F(Thumbnails, AnUnreadablePictureAndADeletedItemDeliverNothing)
{
    const QString broken = folder.filePath("broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    ZImageMediaItem bad(ZSafeObjectRegistry::createGuid(), broken);
    getter->requestThumbnail(&bad);

    const QString good = makeJpeg("fine.jpg", 640, 360);
    auto doomed = std::make_unique<ZImageMediaItem>(ZSafeObjectRegistry::createGuid(), good);
    const ZMediaItemBase *doomedAddress = doomed.get();
    getter->requestThumbnail(doomed.get());
    doomed.reset();
    EXPECT_TRUE(settled());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveriesFor(&bad), 0);
    EXPECT_EQ(deliveriesFor(doomedAddress), 0);
    EXPECT_TRUE(QFileInfo::exists(ZMD5CacheManager::instance()->thumbnailPath(good)))
        << "the job ran and cached its picture";
}

TEST_F(Thumbnails, APathBeginningWithAnUnderscoreIsReadFromTheCurrentFolder)
{
    makeJpeg("_under.jpg", 320, 180);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    ZImageMediaItem item(ZSafeObjectRegistry::createGuid(), QStringLiteral("_under.jpg"));
    getter->requestThumbnail(&item);
    const bool arrived = waitFor([&] { return deliveriesFor(&item) == 1; });
    QDir::setCurrent(before);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(imageFor(&item).size(), QSize(320, 180));
}

TEST_F(Thumbnails, TypesWithoutFilesAnswerAtOnce)
{
    struct Case
    {
        int type;
        QString icon; // empty: no entry in the icon table
    };
    const Case cases[] = {
        {0x800, ZMediaKinds::typeIcon(0x800)},
        {0x2, ZMediaKinds::typeIcon(0x2)},
        {0x10000000, QString()}, // an image sequence that is not the sequence item kind
        {0x200, QString()},
    };
    // Every type's picture is in the resources: a tile never shows an empty picture
    EXPECT_FALSE(QImage(g_UnknownMediaIcon).isNull()) << g_UnknownMediaIcon.toStdString();
    for (const ZMediaKindInfo *kind : ZMediaKinds::all()) {
        if (!kind->icon->isEmpty())
            EXPECT_FALSE(QImage(*kind->icon).isNull()) << kind->bit << " " << kind->icon->toStdString();
    }
    for (const Case &c : cases) {
        TypedItem item(c.type);
        getter->requestThumbnail(&item);
        ASSERT_EQ(deliveriesFor(&item), 1) << c.type;
        // The icon as the resources hold it; empty when the table or the resources lack it
        EXPECT_EQ(imageFor(&item), c.icon.isEmpty() ? QImage() : QImage(c.icon)) << c.type;
        delivered.clear();
    }

    QImage own(40, 30, QImage::Format_ARGB32);
    own.fill(Qt::green);
    TypedItem page(0x1000);
    page.setThumbnail(QPixmap::fromImage(own), false);
    getter->requestThumbnail(&page);
    ASSERT_EQ(deliveriesFor(&page), 1);
    EXPECT_EQ(imageFor(&page).size(), QSize(40, 30));

    st_EntryMeidaInfo made;
    made.name = QStringLiteral("clock");
    made.type = 0x800;
    std::unique_ptr<ZMediaItemBase> entrance(ZEntranceMeidaItem::create(
        FriendAccess<ZMediaManager>(), made, nullptr, ZSafeObjectRegistry::createGuid(),
        [](const QString &, ZMediaGroup *) -> ZMediaItemBase * { return nullptr; }));
    ASSERT_NE(entrance, nullptr);
    getter->requestThumbnail(entrance.get());
    ASSERT_EQ(deliveriesFor(entrance.get()), 1);
    EXPECT_EQ(imageFor(entrance.get()), QImage(ZMediaKinds::typeIcon(0x800)));
    EXPECT_FALSE(imageFor(entrance.get()).isNull()) << "the clock's picture, not an empty one";
    EXPECT_FALSE(ZMediaKinds::typeIcon(0x800).isEmpty());
    ZEntranceMeidaItem::_Instancer.remove(0x800);

    TypedItem preplan(0x20000);
    getter->requestThumbnail(&preplan);
    ASSERT_EQ(deliveriesFor(&preplan), 1);
    EXPECT_EQ(imageFor(&preplan), QImage(ZMediaKinds::typeIcon(0x20000)));
    preplan.setThumbnail(QPixmap::fromImage(own), false);
    getter->requestThumbnail(&preplan);
    ASSERT_EQ(deliveriesFor(&preplan), 2);
    EXPECT_EQ(delivered.last().second.size(), QSize(40, 30));
    EXPECT_EQ(manager->queuedJobs(), 0);
}

TEST_F(Thumbnails, ClosingAProjectDropsTheQueuedJobs)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("ThumLoadTimeout"), 0);
    const QString video = makeVideo("many.mp4");
    std::vector<std::unique_ptr<ZFileMediaItem>> items;
    for (int i = 0; i < 50; ++i) {
        items.push_back(std::make_unique<ZFileMediaItem>(1, ZSafeObjectRegistry::createGuid(), video));
        getter->requestThumbnail(items.back().get());
    }
    const int queued = manager->queuedJobs();
    EXPECT_GT(queued, 0);
    EXPECT_LE(manager->runningJobs(), ZThumbnailManager::MaxWorkers);
    zmsg::sendTo<ZMsg::ProjectClosed>(manager, QString(), false);
    EXPECT_EQ(manager->queuedJobs(), 0);
    ASSERT_TRUE(settled());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_LT(delivered.size(), 50);
    EXPECT_LE(delivered.size(), 50 - queued + ZThumbnailManager::MaxWorkers);
}

TEST_F(Thumbnails, ThePathOfAnItemsPicture)
{
    const QString video = makeVideo("path.mp4");
    ZFileMediaItem clip(1, ZSafeObjectRegistry::createGuid(), video);
    EXPECT_EQ(manager->thumbnailPathOf(&clip), ZMD5CacheManager::instance()->thumbnailPath(video));
    TypedItem clock(0x800);
    EXPECT_EQ(manager->thumbnailPathOf(&clock),
              ZConfiger::getApplicationInstallPath() + "/thumbnail/" + ZMediaKinds::thumbnail(0x800));
    TypedItem playlist(0x400);
    EXPECT_EQ(manager->thumbnailPathOf(&playlist), ZConfiger::getApplicationInstallPath() + "/thumbnail/");
}

TEST(ThumbnailOverview, CellsByCount)
{
    EXPECT_TRUE(ZThumbnailManager::makeOverviewImage({}, 0).isNull());
    const QColor background(11, 11, 12, 255);
    // Top-left corners of the cells per count (the first nine for more).
    const QVector<QVector<QPoint>> cells = {
        {{225, 130}},
        {{0, 130}, {450, 130}},
        {{225, 0}, {0, 260}, {450, 260}},
        {{0, 0}, {450, 0}, {0, 260}, {450, 260}},
        {{150, 86}, {450, 86}, {0, 259}, {300, 259}, {600, 259}},
        {{0, 86}, {300, 86}, {600, 86}, {0, 259}, {300, 259}, {600, 259}},
        {{300, 0}, {0, 173}, {300, 173}, {600, 173}, {0, 346}, {300, 346}, {600, 346}},
        {{150, 0}, {450, 0}, {0, 173}, {300, 173}, {600, 173}, {0, 346}, {300, 346}, {600, 346}},
        {{0, 0}, {300, 0}, {600, 0}, {0, 173}, {300, 173}, {600, 173}, {0, 346}, {300, 346}, {600, 346}},
    };
    QVector<QImage> pictures;
    for (int i = 0; i < 12; ++i) {
        QImage picture(16, 9, QImage::Format_ARGB32);
        picture.fill(QColor(20 * (i + 1), 255 - 20 * i, 100, 255));
        pictures.append(picture);
    }
    for (int gap : {0, 10}) {
        for (int n = 1; n <= 12; ++n) {
            const QImage overview = ZThumbnailManager::makeOverviewImage(pictures.mid(0, n), gap);
            ASSERT_EQ(overview.size(), QSize(900, 520));
            const QVector<QPoint> &layout = cells.at(qMin(n, 9) - 1);
            const QSize cell = n <= 4 ? QSize(450 - gap, 260 - gap) : QSize(300 - gap, 173 - gap);
            for (int i = 0; i < layout.size(); ++i) {
                const QPoint first = layout.at(i);
                const QPoint last = first + QPoint(cell.width() - 1, cell.height() - 1);
                EXPECT_EQ(overview.pixelColor(first), pictures.at(i).pixelColor(0, 0)) << n << " " << i;
                EXPECT_EQ(overview.pixelColor(last), pictures.at(i).pixelColor(0, 0)) << n << " " << i;
                if (last.x() + 1 < 900 && gap > 0) {
                    EXPECT_EQ(overview.pixelColor(last + QPoint(1, 1)), background) << n << " " << i;
                }
            }
            if (n == 1) {
                EXPECT_EQ(overview.pixelColor(0, 0), background);
                EXPECT_EQ(overview.pixelColor(899, 519), background);
            }
        }
    }
}

// In a batch (a library read) the items ask for their pictures only once the event loop turns
// after it: then each arrives as it would have; an item gone by then asks for nothing.
TEST_F(Thumbnails, ItemsOfABatchGetTheirPicturesOnceTheEventLoopTurns)
{
    const QString wide = makeJpeg("batch.jpg", 1280, 720);
    ZImageMediaItem a(ZSafeObjectRegistry::createGuid(), wide);
    auto gone = std::make_unique<ZImageMediaItem>(ZSafeObjectRegistry::createGuid(), wide);
    getter->beginBatch();
    getter->beginBatch();
    getter->loadThumbnail(&a, nullptr);
    getter->endBatch();
    getter->loadThumbnail(gone.get(), nullptr);
    getter->endBatch();
    EXPECT_EQ(getter->deferredCount(), 2);
    EXPECT_EQ(manager->queuedJobs() + manager->runningJobs(), 0) << "nothing asked on the batch's own path";
    gone.reset();
    ASSERT_TRUE(waitFor([&] { return deliveriesFor(&a) == 1; }));
    EXPECT_EQ(getter->deferredCount(), 0);
    EXPECT_EQ(imageFor(&a).size(), QSize(320, 180));
    ASSERT_TRUE(waitFor([&] { return !a.thumbnail().isNull(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(delivered.size(), 1);

    // Dropped before the loop turns (a project that closes): nothing is asked for
    ZImageMediaItem dropped(ZSafeObjectRegistry::createGuid(), wide);
    getter->beginBatch();
    getter->loadThumbnail(&dropped, nullptr);
    getter->endBatch();
    getter->dropDeferred();
    EXPECT_EQ(getter->deferredCount(), 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(settled());
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveriesFor(&dropped), 0);
}
