// Opening a pre-plan saved from a stage that shows a clip made by the ffmpeg program, on the real
// video engine with the real waits: the open's waits end on their reports, none runs out of time.

#include <QTemporaryDir>
#include <memory>

#include "actions/commands/cmdblackswitch.h"
#include "actions/commands/cmdopenpreplan.h"
#include "actions/user/zusercallerimpl.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zreadywait.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/zmediatypes.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/stage/zstageitem.h"
#include "preplanfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "zvreadywaits.h"
#include "zvtestenv.h"

namespace {

class PreplanOpenRealEngine : public commandtest::SwitchCommandTest
{
protected:
    static void SetUpTestSuite() { s_loader = new ZVideoPlayerLoader(zvtest::binaryPath(QStringLiteral(REELBOX_LIBRARY))); }
    static void TearDownTestSuite()
    {
        delete s_loader;
        s_loader = nullptr;
    }

    void SetUp() override
    {
        SwitchCommandTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_NE(s_loader, nullptr);
        ASSERT_NE(s_loader->engine(), nullptr);
        ZShowEngine::setPlayer(s_loader->engine());
        // The program's waits (the test main wires the modules), on the real clock
        ZUserCallerImpl::setClock({});
    }

    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), false);
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        SwitchCommandTest::TearDown();
    }

    ZMediaItemBase *clip(const QString &name)
    {
        const QString path = folder.filePath(name + ".mp4");
        EXPECT_TRUE(zvtest::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=2", "-c:v", "libx264",
                                       "-preset", "ultrafast", "-g", "25", path},
                                      nullptr, 60000));
        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = MT_Video;
        info->name = name;
        info->path = path;
        info->duration = 2000;
        info->width = 160;
        info->height = 120;
        info->aspect = 1.0f;
        info->region = showtest::rectAt(0, 0, 160, 120);
        ZMediaItemBase *item = new showtest::FixtureMedia(std::move(info));
        media.append(item);
        return item;
    }

    static inline ZVideoPlayerLoader *s_loader = nullptr;
    QTemporaryDir folder;
};

// A plain pre-plan and a main KV, each saved from the output showing a loaded clip; the output
// shown or blacked out first (the opening then lifts the black-out).
TEST_F(PreplanOpenRealEngine, OpeningASavedPreplanEndsItsWaitsOnTheirReports)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), true);
    ZProgramItem *shown = makeProgram("shown");
    shown->createProgCoreObj();
    shown->open(output, true);
    place(shown->getLayer(0), clip("a"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return shown->isLoaded(); }, 10000));
    const struct
    {
        const char *what;
        int createType;
        bool black;
    } cases[] = {{"a pre-plan", 0, false}, {"a main KV", 1, false}, {"a pre-plan on a black output", 0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ZPrePlanMediaItem *preplan =
            makePreplan({stageProgramPack(output, c.what, ZSafeObjectRegistry::createGuid(), 0, c.createType)});
        preplan->setDataType(0);
        ASSERT_EQ(preplan->preplanRecord()->programs.childCount(), 1);
        const int timedOut = ZReadyWait::timedOutWaits();
        if (c.black) {
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::UserCommand::BlackSwitch(true)));
            ASSERT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("RT_BlackOutput")));
        }
        auto open = QSharedPointer<CmdImpl::UserCommand::OpenPreplan>::create(
            preplan->guid(), ZSafeObjectRegistry::createGuid(), QMap<QString, QString>{}, output->guid(), 1);
        const QList<ZProgramItem *> opened = ZCMD::executeCommand(open).value<QList<ZProgramItem *>>();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(zvtest::waitsSawTheirReports(timedOut));
        EXPECT_EQ(output->programList(), opened);
        EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("RT_BlackOutput")));
        ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
        shown = opened.first();
    }
}

} // namespace
