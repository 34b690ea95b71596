#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QWidget>

#include "actions/media/cmdoptimizeallimage.h"
#include "actions/media/cmdoptimizeoneimage.h"
#include "actions/media/cmdsetimageautooptimize.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zmediamanager.h"
#include "model/media/zpictureoptimize.h"
#include "base/core/zsafeobjectregistry.h"

namespace mediacmdtest {
namespace {

class OptimizeCommands : public MediaCommandTest
{
protected:
    void SetUp() override
    {
        MediaCommandTest::SetUp();
        ZPictureOptimize::instance()->setDefaultSize(3840, 2160);
    }
    void TearDown() override
    {
        ZPictureOptimize::instance()->setDefaultSize(3840, 2160);
        ZConfiger::instance()->setConfigValue(QStringLiteral("ImageOptimize"), false);
        MediaCommandTest::TearDown();
    }
    ZImageMediaItem *addPicture()
    {
        auto *item = dynamic_cast<ZImageMediaItem *>(addClip(media, "p.png", "picture", 4));
        EXPECT_TRUE(item);
        return item;
    }
    static bool dialogOpen()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                return true;
        }
        return false;
    }
};

TEST_F(OptimizeCommands, ARebuiltOptimizeAllOpensNoDialogAndKeepsTheDefaultSize)
{
    ZImageMediaItem *picture = addPicture();
    ASSERT_TRUE(picture);
    ZCMD::ZCommandPtr command(new CmdImpl::Media::OptimizeAllImage(100, 40));
    client.sent.append({0, command->type(), command->pack(), QString()});
    replayRecorded();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(ZPictureOptimize::instance()->defaultSize(), QSize(3840, 2160));
    ASSERT_TRUE(waitFor([picture] { return picture->isPictureOpt(); }));
    EXPECT_EQ(QSize(picture->info().width, picture->info().height), QSize(100, 50)) << "200 x 100 covering 100 x 40";
}

TEST_F(OptimizeCommands, AnAskedPictureWithACachedCopySwitchesAtOnce)
{
    ZImageMediaItem *picture = addPicture();
    ASSERT_TRUE(picture);
    ASSERT_FALSE(ZPictureOptimize::instance()->optimizeImage(picture->sourcePath(), picture->guid(), 100, 40).isEmpty());
    ASSERT_FALSE(picture->isPictureOpt());
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OptimizeOneImage(picture->guid(), 1, 100, 40, 1)));
    EXPECT_TRUE(picture->isPictureOpt());
    EXPECT_FALSE(dialogOpen());
}

TEST_F(OptimizeCommands, ATargetBelowOnePixelDoesNothing)
{
    ZImageMediaItem *picture = addPicture();
    ASSERT_TRUE(picture);
    const struct
    {
        int width;
        int height;
    } sizes[] = {{0, 40}, {100, 0}, {-5, -5}};
    ZConfiger::instance()->setConfigValue(QStringLiteral("ImageOptimize"), false); // the default is on
    for (const auto &size : sizes) {
        ZCMD::executeCommand(
            ZCMD::ZCommandPtr(new CmdImpl::Media::OptimizeOneImage(picture->guid(), 1, size.width, size.height, 0)));
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetImageAutoOptimize(true, size.width, size.height)));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(picture->isPictureOpt());
    EXPECT_EQ(ZPictureOptimize::instance()->defaultSize(), QSize(3840, 2160));
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("ImageOptimize")));
}

TEST_F(OptimizeCommands, AutoOptimizeOnStoresTheSizeAndOffKeepsIt)
{
    mediatest::Recorder recorder{1627};
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetImageAutoOptimize(true, 1280, 720)));
    EXPECT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("ImageOptimize")));
    EXPECT_EQ(ZPictureOptimize::instance()->defaultSize(), QSize(1280, 720));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetImageAutoOptimize(false, 640, 480)));
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("ImageOptimize")));
    EXPECT_EQ(ZPictureOptimize::instance()->defaultSize(), QSize(1280, 720));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.count(1627), 2);
}

TEST_F(OptimizeCommands, SwitchingOffAPictureWhoseFileIsGoneKeepsItsFlag)
{
    ZImageMediaItem *picture = addPicture();
    ASSERT_TRUE(picture);
    picture->storePictureOpt(true);
    ASSERT_TRUE(QFile::remove(picture->sourcePath()));
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OptimizeOneImage(picture->guid(), 0, 100, 40, 0)));
    EXPECT_TRUE(picture->isPictureOpt());
}

} // namespace
} // namespace mediacmdtest
