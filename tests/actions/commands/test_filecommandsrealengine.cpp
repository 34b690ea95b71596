// File commands on the real video engine, with a video made by the ffmpeg program: Add places it
// and holds it at the agreed clock; queued seeks merge and a pause holds the playing video.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSize>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "actions/commands/cmdprogramfileadd.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/stage/zcanvasitem.h"
#include "actions/commands/cmdprogramfileplaypause.h"
#include "actions/commands/cmdprogramfileseek.h"
#include "commandfixture.h"
#include "showfixture.h"
#include "model/media/st_mediainfostru.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/project/document/zprojectmanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "zvgroupmaster.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "app/approot/zvideoplayerloader.h"
#include "actions/user/zusercallerimpl.h"
#include "zvtestenv.h"

namespace {

bool engineReaches(const std::function<bool()> &done)
{
    return zvtest::waitUntil(done, 10000);
}

class FileCommandsRealEngine : public showtest::ShowTest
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
        ShowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString clip = folder.filePath("clip.mp4");
        QString output;
        ASSERT_TRUE(zvtest::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=4", "-c:v", "libx264",
                                       "-preset", "ultrafast", "-g", "25", clip},
                                      &output, 60000))
            << output.toStdString();
        ASSERT_NE(s_loader, nullptr);
        ASSERT_NE(s_loader->engine(), nullptr);
        ZShowEngine::setPlayer(s_loader->engine());
        ZSDNetwork::instance()->setClient(&client);

        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = MT_Video;
        info->name = "clip";
        info->path = clip;
        info->duration = 4000;
        info->width = 160;
        info->height = 120;
        info->aspect = 1.0f;
        info->region = showtest::rectAt(0, 0, 160, 120);
        video = new showtest::FixtureMedia(std::move(info));
        media.append(video);
    }

    // The engine draws, and so plays, only a program shown on an output texture
    void drawOnTexture(ZProgramItem *program)
    {
        IVideoPlayerCOM *engine = s_loader->engine();
        ZCanvasItem *canvas = program->renderCanvas();
        ASSERT_TRUE(canvas && canvas->renderTarget());
        ASSERT_EQ(engine->CreateRenderTarget(&texture), S_OK);
        texture->BindRealTexture();
        texture->SetSize(320, 180);
        ASSERT_EQ(engine->CreateRenderItem(&drawing), S_OK);
        const PointRect whole = showtest::rectAt(0, 0, 320, 180);
        ASSERT_EQ(drawing->SetMedia(canvas->renderTarget(), &whole, texture, &whole), S_OK);
        drawing->SetVisible(1);
    }

    void TearDown() override
    {
        IVideoPlayerCOM *engine = s_loader ? s_loader->engine() : nullptr;
        if (engine && drawing) {
            engine->RemoveRenderItem(drawing);
            drawing->Release();
        }
        if (engine && texture) {
            engine->RemoveRenderTarget(texture);
            texture->Release();
        }
        ZSDNetwork::instance()->setClient(nullptr);
        container.clear();
        qDeleteAll(media);
        media.clear();
        QCoreApplication::sendPostedEvents();
        ZShowEngine::setPlayer(nullptr);
        ShowTest::TearDown();
    }

    static inline ZVideoPlayerLoader *s_loader = nullptr;
    QTemporaryDir folder;
    commandtest::RecordingClient client;
    ZMediaItemBase *video = nullptr;
    IZorvaneRenderTarget *texture = nullptr;
    IZorvaneRenderItem *drawing = nullptr;
};

} // namespace

TEST_F(FileCommandsRealEngine, AddHoldsTheNewVideoAtTheAgreedClockOnAStoppedProgram)
{
    output->setCanvasSize(QSize(320, 180));
    ZProgramItem *program = makeProgram("real", 1);
    program->createProgCoreObj();
    ASSERT_NE(program->coreObj(), nullptr);
    program->open(output, true);
    drawOnTexture(program);

    // A backup, a second client on 127.0.0.1, is woken with the [clock, play] this host agrees on
    const QString point = QStringLiteral("?redo@Add@ProgramFile@CmdImpl@@UEAAXXZ");
    ZvGroupSlave backup(4);
    ASSERT_TRUE(backup.ready());
    backup.aheadIn(point);
    auto add = QSharedPointer<CmdImpl::ProgramFile::Add>::create(ZSafeObjectRegistry::createGuid(), video->guid(),
                                                                 program->getLayer(0)->guid(),
                                                                 showtest::rectAt(0, 0, 160, 120), 0, false);
    // The wait for the engine object runs on a clock the test moves on: no real time-out is waited for
    qint64 now = 0;
    ZUserCallerImpl::setClock([&now] { return now += 500; });
    ZCMD::executeCommand(add);
    ZUserCallerImpl::setClock({});
    auto *file = add->getResult().value<ZProgramFileItemBase *>();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->coreObj(), nullptr) << "the engine made the media object";
    ASSERT_TRUE(zvtest::waitUntil([&] { return backup.wokenWith(point, 149).isValid(); }, 10000));
    EXPECT_NE(backup.wokenWith(point, 149).toList().value(0).toLongLong(), 0);
    ASSERT_TRUE(engineReaches([&] { return file->playState() == PS_PAUSED; })) << "state " << file->playState();
}

TEST_F(FileCommandsRealEngine, SeekAndPauseCommandsDriveAPlayingVideo)
{
    output->setCanvasSize(QSize(320, 180));
    ZProgramItem *program = makeProgram("real", 1);
    program->createProgCoreObj();
    program->open(output, true);
    drawOnTexture(program);
    ZProgramFileItemBase *file = place(program->getLayer(0), video, showtest::rectAt(0, 0, 160, 120));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(engineReaches([&] { return file->playState() == PS_OPENED || file->playState() >= PS_PAUSED; }));
    program->setDuration(program->getMinDuration());
    EXPECT_GE(program->play(ZShowEngine::correctClock()), 0);
    ASSERT_TRUE(engineReaches([&] { return file->playState() == PS_PLAYING; })) << "state " << file->playState();

    ZCMD::postCommand(QSharedPointer<CmdImpl::ProgramFile::Seek>::create(file->guid(), 1000));
    ZCMD::postCommand(QSharedPointer<CmdImpl::ProgramFile::Seek>::create(file->guid(), 2500));
    ASSERT_TRUE(engineReaches([&] { return file->currentPosition() >= 2500; })) << file->currentPosition();
    ZCMD::executeCommand(
        QSharedPointer<CmdImpl::ProgramFile::PlayPause>::create(file->guid(), false, ZShowEngine::correctClock(2)));
    ASSERT_TRUE(engineReaches([&] { return file->playState() == PS_PAUSED; })) << "state " << file->playState();
    EXPECT_EQ(client.sent.size(), 2) << "the merged seek and the pause";
}

// A backup that lacked the media file: its item could not open it; once the file has come whole
// (the transfer channel's 2524, complete), the item gets a new engine object and shows the media.
TEST_F(FileCommandsRealEngine, AFileThatArrivesRenewsTheItemsThatLackedIt)
{
    const QString clip = folder.filePath("clip.mp4");
    const QString arriving = folder.filePath("cache/arriving.mp4");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("cache")));
    auto info = std::make_unique<st_MediaInfoStru>(video->info());
    info->path = arriving;
    ZMediaItemBase *lacking = new showtest::FixtureMedia(std::move(info));
    media.append(lacking);
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    // The user-operation layer, as the program makes it at start
    ASSERT_NE(ZUserCallerImpl::instance(), nullptr);

    output->setCanvasSize(QSize(320, 180));
    ZProgramItem *program = makeProgram("real", 1);
    program->createProgCoreObj();
    program->open(output, true);
    drawOnTexture(program);
    auto add = QSharedPointer<CmdImpl::ProgramFile::Add>::create(ZSafeObjectRegistry::createGuid(), lacking->guid(),
                                                                 program->getLayer(0)->guid(),
                                                                 showtest::rectAt(0, 0, 160, 120), 0, false);
    qint64 now = 0;
    ZUserCallerImpl::setClock([&now] { return now += 500; });
    ZCMD::executeCommand(add);
    ZUserCallerImpl::setClock({});
    QPointer<ZProgramFileItemBase> file = add->getResult().value<ZProgramFileItemBase *>();
    ASSERT_TRUE(file);
    ASSERT_TRUE(engineReaches([&] { return file->playState() == PS_OPEN_FAILED; })) << "state " << file->playState();
    IZorvaneMedia *failed = file->coreObj();

    // Another file arriving changes nothing; this one renews the item
    zmsg::post<ZMsg::TransferFileDone>(nullptr, std::tuple<QString, QString, bool, int>("127.0.0.1:Master", clip, true, 0));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(file->coreObj(), failed);
    ASSERT_TRUE(QFile::copy(clip, arriving));
    zmsg::post<ZMsg::TransferFileDone>(nullptr, std::tuple<QString, QString, bool, int>("127.0.0.1:Master", arriving, true, 0));
    ASSERT_TRUE(engineReaches([&] { return file && file->coreObj() != failed; })) << "a new engine object";
    ASSERT_TRUE(engineReaches([&] { return file->playState() == PS_PAUSED || file->playState() == PS_PLAYING; }))
        << "state " << file->playState();
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
}

