// Picture optimisation on pictures made by ffmpeg: the decision, the scaled JPEG copy in the file
// cache, switching picture items over, and the whole-library operations.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QApplication>

#include "mediafixture.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "model/media/zfilewatcher.h"
#include "model/media/zimagemediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/dialogs/media/zpictureopt.h"
#include "model/media/zpictureoptimize.h"
#include "surfaces/dialogs/media/zpictureprogress.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zsafeobjectregistry.h"

using namespace mediatest;

namespace {

class PictureOptimize : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        optimizer = ZPictureOptimize::instance();
        optimizer->setDefaultSize(3840, 2160);
        ZConfiger::instance()->setConfigValue(QStringLiteral("ImageOptimize"), false);
    }
    void TearDown() override
    {
        waitFor([this] { return optimizer->activeJobs() == 0; }, 30000);
        QCoreApplication::sendPostedEvents();
        ZConfiger::instance()->setConfigValue(QStringLiteral("ImageOptimize"), true);
        MediaTest::TearDown();
    }
    // A picture of the size; the suffix chooses the format, rgba gives a picture with alpha.
    // The cache keeps one copy per content: tests that need a fresh copy pick their own pattern.
    QString makePicture(const QString &name, int width, int height, bool rgba = false,
                        const QString &pattern = QStringLiteral("testsrc2"))
    {
        const QString path = folder.filePath(name);
        QStringList args{"-f", "lavfi", "-i", QStringLiteral("%1=size=%2x%3").arg(pattern).arg(width).arg(height),
                         "-frames:v", "1"};
        if (rgba)
            args << "-pix_fmt" << "rgba";
        args << "-f" << "image2" << path;
        return runFfmpeg(args) ? path : QString();
    }
    ZImageMediaItem *addPicture(const QString &path, ZMediaGroup *group = nullptr)
    {
        return dynamic_cast<ZImageMediaItem *>(
            ZMediaManager::instance()->createFileItem(group, ZSafeObjectRegistry::createGuid(), 4, path));
    }
    // Runs the progress dialog as the commands do; it ends by itself, and the message it leaves
    // behind is read and closed. Returns that message's title and texts, and the last caption
    // the progress showed.
    QString runDialogAnswered(const st_PicOptimizeParamStru &param, QString *caption)
    {
        QStringList told;
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *progress = modal->findChild<ZPictureProgress *>()) {
                *caption = progress->caption();
                return;
            }
            auto *frame = qobject_cast<ZFrameDialog *>(modal);
            if (!frame)
                frame = modal->findChild<ZFrameDialog *>();
            if (!frame)
                return;
            answer.stop();
            told << frame->windowTitle();
            for (QLabel *label : modal->findChildren<QLabel *>())
                told << label->text();
            frame->button(ZFrameDialog::Ok)->click();
        });
        answer.start();
        ZPictureProgress::runDialog(param);
        answer.stop();
        return told.join(QLatin1Char('\n'));
    }

    ZPictureOptimize *optimizer = nullptr;
};

} // namespace

TEST_F(PictureOptimize, WhichPicturesNeedIt)
{
    struct Case
    {
        QString name;
        QSize size;
        bool rgba;
        QSize target;
        bool expected;
    };
    const Case cases[] = {
        {"large.jpg", {4000, 3000}, false, {0, 0}, true},
        {"exact.jpg", {3840, 2160}, false, {0, 0}, false},
        {"band.jpg", {5000, 1000}, false, {0, 0}, false},
        {"small.png", {400, 300}, false, {320, 200}, true},
        {"alpha.png", {400, 300}, true, {320, 200}, false},
        {"moving.gif", {400, 300}, false, {320, 200}, false},
        {"LOUD.GIF", {400, 300}, false, {320, 200}, false},
        {"narrow.jpg", {300, 400}, false, {320, 200}, false},
    };
    for (const Case &c : cases) {
        const QString path = makePicture(c.name, c.size.width(), c.size.height(), c.rgba);
        ASSERT_FALSE(path.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(optimizer->needsOptimization(path, c.target.width(), c.target.height()), c.expected)
            << c.name.toStdString();
    }
    EXPECT_FALSE(optimizer->needsOptimization(folder.filePath("missing.jpg"), 0, 0));
    QFile text(folder.filePath("words.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(optimizer->needsOptimization(text.fileName(), 1, 1));
    // A changed default applies to a zero target
    optimizer->setDefaultSize(320, 200);
    EXPECT_TRUE(optimizer->needsOptimization(folder.filePath("small.png"), 0, 0));
}

TEST_F(PictureOptimize, TheCopyCoversTheTargetAndIsAJpegInTheCache)
{
    const QString large = makePicture("large.jpg", 4000, 3000);
    const QStringList result = optimizer->optimizeImage(large, QString(), 0, 0);
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(QFileInfo(result.at(0)).fileName(), "opt_image_3840X2160.jpg");
    EXPECT_EQ(result.at(0), ZMD5CacheManager::instance()->optimizedImagePath(large, QSize(3840, 2160)));
    EXPECT_EQ(result.at(1), "3840");
    EXPECT_EQ(result.at(2), "2880");
    QImageReader reader(result.at(0));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(3840, 2880));

    // A PNG copy is JPEG whatever its name says; one side equals the target
    const QString png = makePicture("wide.png", 900, 300);
    const QStringList small = optimizer->optimizeImage(png, QString(), 300, 50);
    ASSERT_EQ(small.size(), 3);
    EXPECT_TRUE(small.at(0).endsWith("opt_image_300X50.png"));
    EXPECT_EQ(QImageReader(small.at(0)).format(), "jpeg");
    EXPECT_EQ(small.mid(1), QStringList({"300", "100"}));

    EXPECT_TRUE(optimizer->optimizeImage(makePicture("exact.jpg", 640, 360), QString(), 640, 360).isEmpty());
}

TEST_F(PictureOptimize, AFailedSaveGivesNoCopy)
{
    const QString path = makePicture("blocked.jpg", 400, 300, false, QStringLiteral("smptebars"));
    const QString copy = ZMD5CacheManager::instance()->optimizedImagePath(path, QSize(320, 200));
    ASSERT_TRUE(QDir().mkpath(copy)) << "a folder where the copy would go";
    EXPECT_TRUE(optimizer->optimizeImage(path, QString(), 320, 200).isEmpty());
}

TEST_F(PictureOptimize, OnePictureIsSwitchedWhenItsCopyIsDone)
{
    const QString path = makePicture("one.jpg", 4000, 3000, false, QStringLiteral("testsrc"));
    ZImageMediaItem *item = addPicture(path);
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->isPictureOpt()) << "automatic optimisation is off";
    Recorder recorder({1626});
    QSignalSpy switched(item, &ZMediaItemBase::pitureOptChangeSignal);
    item->setOptSize(3840, 2160);
    optimizer->optimizeOneImage(item, 3840, 2160);
    EXPECT_FALSE(item->isPictureOpt()) << "the copy is made on the pool";
    ASSERT_TRUE(waitFor([item] { return item->isPictureOpt(); }, 30000));
    EXPECT_EQ(item->info().width, 3840);
    EXPECT_EQ(item->info().height, 2880);
    EXPECT_EQ(item->pathInUse(), item->optimizedPath());
    EXPECT_EQ(switched.count(), 1);
    ASSERT_TRUE(waitFor([&] { return recorder.count(1626) >= 1; }));
    EXPECT_TRUE(recorder.payloads(1626).contains(item));

    // A second picture of the same content takes the existing copy at once, without a job
    const QString twin = folder.filePath("twin.jpg");
    ASSERT_TRUE(QFile::copy(path, twin));
    ZImageMediaItem *other = addPicture(twin);
    other->setOptSize(3840, 2160);
    optimizer->optimizeOneImage(other, 3840, 2160);
    EXPECT_TRUE(other->isPictureOpt());
    EXPECT_EQ(optimizer->activeJobs(), 0);
    EXPECT_EQ(other->info().width, 3840);

    // Results that do not fit change nothing
    other->setPictureOpt(false);
    optimizer->onOptimizeDealFinish({other->guid()});
    optimizer->onOptimizeDealFinish({"x", "1", "1", ZSafeObjectRegistry::createGuid()});
    EXPECT_FALSE(other->isPictureOpt());
}

TEST_F(PictureOptimize, AllPicturesLeaveOutTemporaryKeyPictureAndMissingOnes)
{
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(ZMediaManager::MediaGroupType);
    ZMediaGroup *temporary = manager->topGroup(ZMediaManager::TemporaryGroupType);
    ZMediaGroup *keys =
        manager->createGroup("{70A9AC15-202B-45C7-9183-E3028301B86D}", "keys", 8, manager->root(), -1, false, true);
    ASSERT_NE(media, nullptr);
    ASSERT_NE(temporary, nullptr);
    ASSERT_NE(keys, nullptr);
    ZImageMediaItem *kept = addPicture(makePicture("kept.jpg", 400, 300), media);
    ZImageMediaItem *scratch = addPicture(makePicture("scratch.jpg", 401, 300), temporary);
    ZImageMediaItem *key = addPicture(makePicture("key.jpg", 402, 300), keys);
    ZImageMediaItem *gone = addPicture(makePicture("gone.jpg", 403, 300), media);
    ASSERT_TRUE(kept && scratch && key && gone);
    for (ZImageMediaItem *item : {kept, scratch, key, gone})
        ASSERT_TRUE(waitFor([item] { return item->initState() == 3; }));
    QFile::remove(gone->sourcePath());
    ASSERT_TRUE(waitFor([&] { return gone->sourceState() == 6; }));

    optimizer->optimizeAllImage(320, 200);
    ASSERT_TRUE(waitFor([&] { return kept->isPictureOpt(); }, 30000));
    ASSERT_TRUE(waitFor([&] { return optimizer->activeJobs() == 0; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(kept->optSize(), QSize(320, 200));
    EXPECT_EQ(kept->info().width, 320);
    EXPECT_FALSE(scratch->isPictureOpt());
    EXPECT_FALSE(key->isPictureOpt());
    EXPECT_FALSE(gone->isPictureOpt());
    EXPECT_NE(scratch->optSize(), QSize(320, 200));
}

TEST_F(PictureOptimize, CancellingKeepsAPictureWhoseFileIsGone)
{
    const QString a = makePicture("a.jpg", 400, 300);
    const QString b = makePicture("b.jpg", 404, 300);
    ZImageMediaItem *present = addPicture(a, ZMediaManager::instance()->root());
    ZImageMediaItem *missing = addPicture(b, ZMediaManager::instance()->root());
    for (ZImageMediaItem *item : {present, missing}) {
        item->setOptSize(320, 200);
        optimizer->optimizeOneImage(item, 320, 200);
    }
    ASSERT_TRUE(waitFor([&] { return present->isPictureOpt() && missing->isPictureOpt(); }, 30000));
    ASSERT_TRUE(QFile::remove(b));
    optimizer->cancelImageOptimize();
    EXPECT_FALSE(present->isPictureOpt());
    EXPECT_TRUE(missing->isPictureOpt());
    optimizer->cancelOptimize(missing);
    EXPECT_TRUE(missing->isPictureOpt());
    present->setPictureOpt(true);
    optimizer->cancelOptimize(present);
    EXPECT_FALSE(present->isPictureOpt());
}

TEST_F(PictureOptimize, ANewLargePictureIsOptimisedWhenTheSettingIsOn)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("ImageOptimize"), true);
    optimizer->setDefaultSize(320, 200);
    ZImageMediaItem *large = addPicture(makePicture("auto.jpg", 400, 300, false, QStringLiteral("rgbtestsrc")));
    ZImageMediaItem *small = addPicture(makePicture("tiny.jpg", 300, 100));
    ASSERT_TRUE(large && small);
    EXPECT_TRUE(large->isPictureOpt()) << "switched on at creation, the copy follows";
    EXPECT_EQ(large->optSize(), QSize(320, 200));
    EXPECT_FALSE(small->isPictureOpt());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(large->optimizedPath()) && large->info().width == 320; }, 30000));

    // The switch and the size survive the item's pack
    ZDataPack pack;
    large->writePack(pack);
    EXPECT_TRUE(pack.value("bPictureOpt").toBool());
    EXPECT_EQ(pack.value("optWidth").toInt(), 320);
    EXPECT_EQ(pack.value("optHeight").toInt(), 200);
    pack.setValue("resourceid", ZSafeObjectRegistry::createGuid());
    std::unique_ptr<ZMediaItemBase> copy(ZImageMediaItem::fromPack(pack));
    auto *picture = dynamic_cast<ZImageMediaItem *>(copy.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isPictureOpt());
    EXPECT_EQ(picture->optSize(), QSize(320, 200));
    EXPECT_EQ(picture->pathInUse(), large->optimizedPath());
}

TEST_F(PictureOptimize, TheCopyIsWatchedAndTheSourcesReturnOptimisesAgain)
{
    const QString path = makePicture("watched.jpg", 4000, 3000, false, QStringLiteral("rgbtestsrc"));
    ZImageMediaItem *item = addPicture(path);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(waitFor([item] { return item->initState() != 2; }));
    ZFileWatcher *watcher = ZMediaManager::instance()->fileWatcher();
    item->setOptSize(3840, 2160);
    optimizer->optimizeOneImage(item, 3840, 2160);
    ASSERT_TRUE(waitFor([item] { return item->isPictureOpt(); }, 30000));
    const QString copy = item->optimizedPath();
    ASSERT_TRUE(QFileInfo(copy).isFile());
    // The switch's 1626 makes the library watch the copy
    ASSERT_TRUE(waitFor([&] { return watcher->trackCount(copy) > 0; }));

    // The copy goes: optimisation is off and the picture shows its own file
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(waitFor([item] { return !item->isPictureOpt(); }));
    EXPECT_EQ(item->initState(), 3);
    EXPECT_EQ(item->sourceState(), 7);
    EXPECT_EQ(item->pathInUse(), path);

    // Switched on again by hand, then the source goes away and comes back: the copy is made again
    item->storePictureOpt(true);
    QSignalSpy reports(watcher, &ZFileWatcher::fileChanged);
    ASSERT_TRUE(QFile::rename(path, path + ".away"));
    ASSERT_TRUE(waitFor([&] { return reports.count() >= 1; }));
    ASSERT_TRUE(QFile::rename(path + ".away", path));
    ASSERT_TRUE(waitFor([&] { return reports.count() >= 2; }));
    ASSERT_TRUE(waitFor([item] { return item->isPictureOpt() && QFileInfo(item->optimizedPath()).isFile(); }, 30000));
    EXPECT_EQ(item->pathInUse(), item->optimizedPath());

    // Switched off: the copy is let go
    const int tracked = watcher->trackCount(copy);
    item->setPictureOpt(false);
    ASSERT_TRUE(waitFor([&] { return watcher->trackCount(copy) < tracked; }));
}

// The progress dialog's run over the library: pictures of the media group scaled on its own pool,
// the key pictures and missing files left alone; it ends itself when the last result is in.
TEST_F(PictureOptimize, TheProgressDialogOptimisesTheLibraryAndEndsByItself)
{
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(ZMediaManager::MediaGroupType);
    ZMediaGroup *keys =
        manager->createGroup("{70A9AC15-202B-45C7-9183-E3028301B86D}", "keys", 8, manager->root(), -1, false, true);
    ASSERT_TRUE(media && keys);
    QList<ZImageMediaItem *> pictures;
    for (int i = 0; i < 3; ++i)
        pictures << addPicture(makePicture(QStringLiteral("run%1.jpg").arg(i), 640 + i, 480, false,
                                           QStringLiteral("testsrc")),
                               media);
    ZImageMediaItem *key = addPicture(makePicture("runkey.jpg", 650, 480), keys);
    ZImageMediaItem *gone = addPicture(makePicture("rungone.jpg", 651, 480), media);
    for (ZImageMediaItem *item : pictures + QList<ZImageMediaItem *>{key, gone})
        ASSERT_TRUE(item && waitFor([item] { return item->initState() == 3; }));
    QFile::remove(gone->sourcePath());
    ASSERT_TRUE(waitFor([&] { return gone->sourceState() == 6; }));

    st_PicOptimizeParamStru param;
    param.width = 320;
    param.height = 200;
    optimizer->setDefaultSize(320, 200);
    // Ends by itself: exec returns without a press
    ZPictureProgress::runDialog(param);
    for (ZImageMediaItem *item : pictures) {
        EXPECT_TRUE(item->isPictureOpt()) << qPrintable(item->sourcePath());
        EXPECT_EQ(item->info().width, 320);
        EXPECT_TRUE(QFileInfo::exists(ZMD5CacheManager::instance()->optimizedImagePath(item->sourcePath(), QSize(320, 200))));
    }
    EXPECT_FALSE(key->isPictureOpt());
    EXPECT_FALSE(gone->isPictureOpt());

    // Again: every copy is there, nothing runs and the first tick ends it
    for (ZImageMediaItem *item : pictures)
        item->setPictureOpt(false);
    ZPictureProgress again;
    again.setParam(&param);
    EXPECT_EQ(again.expected(), 0);
    for (ZImageMediaItem *item : pictures)
        EXPECT_TRUE(item->isPictureOpt()) << "switched on at once from the cached copy";

    // Switching off: the first tick switches every optimised picture off
    st_PicOptimizeParamStru off;
    off.optimise = false;
    ZPictureProgress cancelling;
    cancelling.setCancelCaption();
    cancelling.setParam(&off);
    EXPECT_EQ(cancelling.expected(), 3);
    cancelling.onTimerOut();
    EXPECT_EQ(cancelling.bar()->value(), 100);
    EXPECT_EQ(cancelling.caption(), QStringLiteral("取消优化"));
    for (ZImageMediaItem *item : pictures)
        EXPECT_FALSE(item->isPictureOpt());
    ZPictureProgress none;
    none.setParam(&off);
    none.onTimerOut();
    EXPECT_EQ(none.expected(), 0);
    EXPECT_EQ(none.bar()->value(), 0);
}

// A run over the library where one picture's copy cannot be written (a folder stands where it
// would go): only the written copies count as optimised, the failure is counted and named, and
// a picture below the target, left as it is on purpose, is no failure.
TEST_F(PictureOptimize, ACopyThatCannotBeWrittenIsNamedAndNotCountedAsOptimised)
{
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(ZMediaManager::MediaGroupType);
    ASSERT_TRUE(media);
    QList<ZImageMediaItem *> written;
    for (int i = 0; i < 2; ++i)
        written << addPicture(makePicture(QStringLiteral("fine%1.jpg").arg(i), 700 + i, 500, false, QStringLiteral("smptebars")),
                              media);
    ZImageMediaItem *blocked = addPicture(makePicture("blockedrun.jpg", 710, 500, false, QStringLiteral("rgbtestsrc")), media);
    ZImageMediaItem *small = addPicture(makePicture("smallrun.jpg", 200, 100, false, QStringLiteral("rgbtestsrc")), media);
    for (ZImageMediaItem *item : written + QList<ZImageMediaItem *>{blocked, small})
        ASSERT_TRUE(item && waitFor([item] { return item->initState() == 3; }));
    const QString blockedCopy = ZMD5CacheManager::instance()->optimizedImagePath(blocked->sourcePath(), QSize(320, 200));
    ASSERT_TRUE(QDir().mkpath(blockedCopy)) << "a folder where the copy would go";

    st_PicOptimizeParamStru param;
    param.width = 320;
    param.height = 200;
    optimizer->setDefaultSize(320, 200);
    // The run ends by itself; then it tells what it could not do
    QString caption;
    const QString text = runDialogAnswered(param, &caption);

    for (ZImageMediaItem *item : written)
        EXPECT_TRUE(item->isPictureOpt()) << qPrintable(item->sourcePath());
    EXPECT_FALSE(blocked->isPictureOpt()) << "no copy was written";
    EXPECT_FALSE(small->isPictureOpt());
    EXPECT_TRUE(text.contains(QStringLiteral("1 张图片未能优化"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(blocked->sourcePath()))) << qPrintable(text);
    EXPECT_FALSE(text.contains(small->sourcePath())) << "a picture below the target is left as it is on purpose";
    EXPECT_NE(caption, QStringLiteral("优化完成"));

    // Run again, watched to its end: the caption counts the failure and never reads "优化完成"
    for (ZImageMediaItem *item : written)
        item->setPictureOpt(false);
    ZPictureProgress again;
    again.setParam(&param);
    EXPECT_EQ(again.expected(), 2) << "the written copies are taken from the cache; the blocked and the small run";
    ASSERT_TRUE(waitFor([&] { return again.count() == again.expected(); }, 30000));
    EXPECT_EQ(again.caption(), QStringLiteral("1 张图片未能优化"));
    EXPECT_EQ(again.failedPictures(), QStringList{QDir::toNativeSeparators(blocked->sourcePath())});
    QDir(blockedCopy).removeRecursively();
}

// "Optimise all" at a size other than the optimiser's default: the copies are made, looked up
// and judged at the chosen size, whether the default is larger or smaller than it.
TEST_F(PictureOptimize, TheLibraryRunMakesAndJudgesItsCopiesAtTheChosenSize)
{
    struct Case
    {
        const char *name;
        QSize defaults;
        QSize chosen;
        QSize written;
        // Below the chosen size, left as it is on purpose
        QSize left;
    };
    const Case cases[] = {
        {"default above", {3840, 2160}, {320, 200}, {701, 503}, {300, 150}},
        {"default below", {160, 100}, {640, 400}, {903, 601}, {500, 350}},
    };
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(ZMediaManager::MediaGroupType);
    ASSERT_TRUE(media);
    QList<ZImageMediaItem *> earlier;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs over its own pictures only
        for (ZImageMediaItem *item : earlier)
            ASSERT_TRUE(manager->removeItem(item));
        const QString tag = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        ZImageMediaItem *written = addPicture(
            makePicture(tag + "_written.jpg", c.written.width(), c.written.height(), false, "smptebars"), media);
        ZImageMediaItem *blocked = addPicture(
            makePicture(tag + "_blocked.jpg", c.written.width() + 9, c.written.height(), false, "rgbtestsrc"), media);
        ZImageMediaItem *left =
            addPicture(makePicture(tag + "_left.jpg", c.left.width(), c.left.height(), false, "testsrc"), media);
        earlier = {written, blocked, left};
        for (ZImageMediaItem *item : earlier)
            ASSERT_TRUE(item && waitFor([item] { return item->initState() == 3; }));
        ZMD5CacheManager *cache = ZMD5CacheManager::instance();
        const QString blockedCopy = cache->optimizedImagePath(blocked->sourcePath(), c.chosen);
        ASSERT_TRUE(QDir().mkpath(blockedCopy)) << "a folder where the copy would go";

        optimizer->setDefaultSize(c.defaults.width(), c.defaults.height());
        st_PicOptimizeParamStru param;
        param.width = c.chosen.width();
        param.height = c.chosen.height();
        QString caption;
        const QString text = runDialogAnswered(param, &caption);

        const QString copy = cache->optimizedImagePath(written->sourcePath(), c.chosen);
        EXPECT_TRUE(written->isPictureOpt());
        EXPECT_EQ(written->pathInUse(), copy) << "the copy of the chosen size is the one in use";
        EXPECT_EQ(QImageReader(copy).size().width(), c.chosen.width());
        EXPECT_EQ(written->info().width, c.chosen.width());
        EXPECT_FALSE(blocked->isPictureOpt()) << "no copy of the chosen size was written";
        EXPECT_FALSE(left->isPictureOpt()) << "below the chosen size";
        EXPECT_TRUE(text.contains(QStringLiteral("1 张图片未能优化"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(blocked->sourcePath()))) << qPrintable(text);
        EXPECT_FALSE(text.contains(QDir::toNativeSeparators(left->sourcePath()))) << qPrintable(text);
        QDir(blockedCopy).removeRecursively();
    }
}

TEST_F(PictureOptimize, TheBarCountsResultsAndShowsTheNextName)
{
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaGroup *media = manager->topGroup(ZMediaManager::MediaGroupType);
    // The first two are below the run's size, left as they are on purpose; the third is scaled
    QList<ZImageMediaItem *> pictures;
    for (int i = 0; i < 3; ++i)
        pictures << addPicture(makePicture(QStringLiteral("bar%1.jpg").arg(i), i < 2 ? 300 + i : 700 + i,
                                           i < 2 ? 200 : 500, false, QStringLiteral("smptebars")),
                               media);
    for (ZImageMediaItem *item : pictures)
        ASSERT_TRUE(item && waitFor([item] { return item->initState() == 3; }));
    st_PicOptimizeParamStru param;
    param.width = 330;
    param.height = 210;
    ZPictureProgress progress;
    progress.setParam(&param);
    ASSERT_EQ(progress.expected(), 3);
    EXPECT_LE(progress.pool()->maxThreadCount(), 4);
    // The pool's results wait in the event queue; two arrive here first
    progress.onOptimizeDealFinish({pictures.at(0)->guid()});
    progress.onOptimizeDealFinish({pictures.at(1)->guid()});
    progress.onTimerOut();
    EXPECT_EQ(progress.bar()->value(), 66);
    // The name at position 2 of the run, in the library's order
    EXPECT_TRUE(QStringList({"bar0.jpg", "bar1.jpg", "bar2.jpg"}).contains(progress.pathText()))
        << qPrintable(progress.pathText());
    EXPECT_EQ(progress.caption(), QStringLiteral("正在优化"));
    EXPECT_FALSE(pictures.at(0)->isPictureOpt()) << "a result without a copy only counts";
    progress.onOptimizeDealFinish({QStringLiteral("/c.jpg"), QStringLiteral("330"), QStringLiteral("247"),
                                   pictures.at(2)->guid()});
    EXPECT_EQ(progress.caption(), QStringLiteral("优化完成"));
    EXPECT_EQ(progress.bar()->value(), 100);
    EXPECT_TRUE(pictures.at(2)->isPictureOpt());
    EXPECT_EQ(pictures.at(2)->info().height, 247);
}

// Cancel drops the units that have not started and waits about two seconds for the running ones,
// never until they end: here they end only when the test lets them, after Cancel returned.
TEST_F(PictureOptimize, CancelDropsQueuedUnitsAndWaitsAboutTwoSecondsForRunningOnes)
{
    ZPictureProgress progress;
    QThreadPool *pool = progress.pool();
    QSemaphore started, gate;
    QAtomicInt ended = 0, queuedRan = 0;
    const int threads = pool->maxThreadCount();
    ASSERT_LE(threads, ZPictureProgress::MaxThreads);
    for (int i = 0; i < threads; ++i) {
        pool->start([&] {
            started.release();
            gate.acquire();
            ended.fetchAndAddOrdered(1);
        });
    }
    for (int i = 0; i < 3; ++i)
        pool->start([&] { queuedRan.fetchAndAddOrdered(1); });
    ASSERT_TRUE(started.tryAcquire(threads, 30000)) << "the running units did not start";

    QElapsedTimer waited;
    waited.start();
    progress.onCancel();
    const qint64 ms = waited.elapsed();
    // Returned while every running unit is still held: it did not wait for them to end
    EXPECT_EQ(ended.loadAcquire(), 0);
    EXPECT_GE(ms, ZPictureProgress::CancelWaitMs - 100);
    // (the held units never end by themselves: any bound shows the wait ends; a loaded machine
    // may add a few seconds to it)
    EXPECT_LT(ms, ZPictureProgress::CancelWaitMs * 5) << "Cancel waited " << ms << " ms";

    gate.release(threads);
    ASSERT_TRUE(pool->waitForDone(30000));
    EXPECT_EQ(ended.loadAcquire(), threads);
    EXPECT_EQ(queuedRan.loadAcquire(), 0) << "the units not started were dropped";
}

TEST_F(PictureOptimize, OnePictureWithoutAnItemClimbsByTensAndWaits)
{
    st_PicOptimizeParamStru param;
    param.allImages = false;
    ZPictureProgress progress;
    progress.setParam(&param);
    EXPECT_EQ(progress.expected(), 1);
    QList<int> values;
    for (int tick = 0; tick < 12; ++tick) {
        progress.onTimerOut();
        values << progress.bar()->value();
    }
    EXPECT_EQ(values.mid(0, 3), QList<int>({10, 20, 30}));
    EXPECT_EQ(values.last(), 100);
    EXPECT_EQ(progress.count(), 0) << "nothing ran";
}

TEST_F(PictureOptimize, TheSizeDialogAsksAtLeastTwentyAndNamesItsMode)
{
    ZPictureOpt dialog;
    auto *width = dialog.findChild<QSpinBox *>(QStringLiteral("spinBoxWidth"));
    auto *height = dialog.findChild<QSpinBox *>(QStringLiteral("spinBoxHeight"));
    ASSERT_TRUE(width && height);
    EXPECT_EQ(width->value(), 3840);
    EXPECT_EQ(height->value(), 2160);
    EXPECT_EQ(width->maximum(), 9999);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("fenLabel"))->text(), QStringLiteral("最大分辨率"));
    width->setValue(0);
    height->setValue(5);
    int size[2] = {0, 0};
    dialog.getParam(size);
    EXPECT_EQ(size[0], 20);
    EXPECT_EQ(size[1], 20);
    dialog.useTargetTexts();
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("fenLabel"))->text(), QStringLiteral("目标分辨率"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("inforLabel"))->text(),
              QStringLiteral("优化完成自动刷新当前输出,可能出现闪烁"));
}
