// One monitor pushed as FLV over RTMP by the real engine into an ffmpeg listener on loopback.

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "rectsengine.h"
#include "testcontainer.h"
#include "surfaces/views/zanalogmonitor.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitoritem.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "base/core/zpointrect.h"
#include "model/stage/zpushstreammanager.h"
#include "model/stage/zcanvasitem.h"
#include "model/show/zprogramitem.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace feedstest {

namespace {

int unusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QString probeStream(const QString &file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                             "stream=codec_name,width,height", "-of", "default=nw=1", file});
    probe.waitForFinished(30000);
    return QString::fromUtf8(probe.readAllStandardOutput());
}

// The last picture of the file averaged to one pixel (RGB), or an invalid colour.
QColor lastFrameColour(const QString &file)
{
    QProcess decode;
    decode.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", file, "-vf", "scale=1:1", "-f", "rawvideo",
                                            "-pix_fmt", "rgb24", "-"});
    decode.waitForFinished(30000);
    const QByteArray pixels = decode.readAllStandardOutput();
    if (pixels.size() < 3)
        return {};
    const auto at = [&pixels](int back) { return int(quint8(pixels.at(pixels.size() - back))); };
    return QColor(at(3), at(2), at(1));
}

bool isRed(const QColor &colour)
{
    return colour.isValid() && colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

} // namespace

class PushRtmp : public rectstest::RectsEngine
{
protected:
    void SetUp() override
    {
        rectstest::RectsEngine::SetUp();
        ZMonitorManager::instance()->setMonitorSet(&container);
        ZStageManager::instance()->createDefaultStages();
        ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
        ASSERT_NE(stage, nullptr);
        stage->setCanvasSize(QSize(320, 180));
        // A canvas of the real stage showing a program, under one screen of the monitor
        program = std::make_unique<ZProgramItem>(ZSafeObjectRegistry::createGuid(), QStringLiteral("program"));
        ZCanvasItem *canvas = stage->createCanvas(ZSafeObjectRegistry::createGuid(), QStringLiteral("canvas"));
        canvas->setProgram(program.get());
        st_RenderRectInfo info;
        info.srcObj = picture;
        info.srcType = 1;
        info.srcRect = rectstest::box(0, 0, 64, 64);
        info.dstObj = static_cast<IZorvaneRenderObject *>(canvas->renderTarget());
        info.dstRect = rectstest::box(0, 0, 320, 180);
        ASSERT_NE(ZRenderRectManager::instance()->addRenderRect(info), nullptr);
        st_MonitorInfoStru record;
        record.name = QStringLiteral("Monitor1");
        record.posInSrceenMangeDlg = rectstest::box(0, 0, 320, 180);
        record.originalrect = QRect(0, 0, 320, 180);
        monitor = container.createMonitor(record);
        st_MonitorInfoStru screen = record;
        screen.name = QStringLiteral("屏幕1");
        screen.position = rectstest::box(0, 0, 320, 180);
        container.createScreen(screen);
        streams = ZMonitorManager::instance()->pushStreamManager();
    }
    void TearDown() override
    {
        st_PushStreamStru off;
        streams->applySetting(off);
        framesUntil([this] { return !streams->isTaskRunning() && !streams->hasQueuedSteps(); });
        whileStepping([] {
            ZMonitorManager::instance()->clearAll();
            ZStageManager::instance()->clear();
        });
        program.reset();
        ZMonitorManager::instance()->setMonitorSet(nullptr);
        container.monitorItems.clear();
        container.screenItems.clear();
        rectstest::RectsEngine::TearDown();
    }
    // Runs frames and events until the condition holds (bounded).
    bool framesUntil(const std::function<bool()> &condition, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            runFrames(1);
            QCoreApplication::processEvents();
        }
        return true;
    }

    QString pushMonitor(const QTemporaryDir &folder);

    stagetest::TestContainer container;
    ZMonitorItem *monitor = nullptr;
    std::unique_ptr<ZProgramItem> program;
    ZPushStreamManager *streams = nullptr;
};

// Pushes the monitor at 640 x 360 into an ffmpeg listener until it has written pictures, stops,
// and answers the written file's path (empty when a step failed; the failure is reported).
QString PushRtmp::pushMonitor(const QTemporaryDir &folder)
{
    const QString file = folder.filePath(QStringLiteral("out.flv"));
    const int port = unusedPort();
    EXPECT_GT(port, 0);
    QProcess server;
    server.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-listen", "1", "-f", "flv", "-i",
                                            QStringLiteral("rtmp://127.0.0.1:%1/live/key").arg(port), "-c", "copy", "-flush_packets", "1",
                                            "-y", file});
    if (!server.waitForStarted(10000)) {
        ADD_FAILURE() << "ffmpeg listener";
        return {};
    }

    QList<int> announced;
    struct Listener : QObject
    {
        QList<int> *into;
        void customEvent(QEvent *event) override
        {
            if (const auto state = zmsg::read<ZMsg::PushStateChanged>(event))
                into->append(*state);
        }
    } listener;
    listener.into = &announced;
    ZMsgEngine::instance()->subscribe(&listener, ZMsg::PushStateChanged);

    st_PushStreamStru record;
    record.address = QStringLiteral("rtmp://127.0.0.1:%1/live/key").arg(port);
    record.monitor = monitor->guid();
    record.resolution = QStringLiteral("640*360");
    record.fps = 25;
    record.videoRate = 512;
    record.enable = true;
    // The listener needs a moment before it accepts: applying the same setting again retries
    const bool running = framesUntil([&] {
        if (!streams->isTaskRunning() && !streams->hasQueuedSteps() && streams->state() != PushStreamRunning)
            streams->applySetting(record);
        return streams->state() == PushStreamRunning;
    });
    EXPECT_TRUE(running);
    EXPECT_TRUE(running && framesUntil([&] { return announced.contains(6); }));
    // Pictures at the engine's clock until the listener has written some of them
    EXPECT_TRUE(running && framesUntil([&] {
        advanceClock(40);
        return QFileInfo(file).size() > 0;
    }, 60000));
    for (int frame = 0; running && frame < 25; ++frame) {
        advanceClock(40);
        runFrames(1);
    }

    st_PushStreamStru off = record;
    off.enable = false;
    streams->applySetting(off);
    EXPECT_TRUE(framesUntil([this] { return !streams->isTaskRunning() && streams->state() == PushStreamOff; }));
    EXPECT_TRUE(framesUntil([&] { return !announced.isEmpty() && announced.last() == 0; }));
    // The listener ends with the stream
    if (server.state() != QProcess::NotRunning && !server.waitForFinished(30000))
        server.kill();
    const QString errors = QString::fromUtf8(server.readAllStandardError());
    EXPECT_EQ(server.exitCode(), 0) << errors.toStdString() << " size " << QFileInfo(file).size();
    ZMsgEngine::instance()->removeReceiver(&listener);
    return file;
}

TEST_F(PushRtmp, MonitorIsPushedAsFlvAndReportsRunning)
{
    QTemporaryDir folder;
    const QString file = pushMonitor(folder);
    ASSERT_FALSE(file.isEmpty());
    const QString video = probeStream(file);
    EXPECT_TRUE(video.contains(QStringLiteral("codec_name=h264"))) << video.toStdString();
    EXPECT_TRUE(video.contains(QStringLiteral("width=640"))) << video.toStdString();
    EXPECT_TRUE(video.contains(QStringLiteral("height=360"))) << video.toStdString();
    EXPECT_TRUE(isRed(lastFrameColour(file))) << "the canvas's red picture is sent";
}

// A monitor shown in an output window pushes the window's picture as the engine drew it.
TEST_F(PushRtmp, AMonitorWithAnOutputWindowPushesTheWindowsPicture)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("DrawLine"), false);
    ZAnalogMonitor *window = ZAnalogMonitor::of(ZMonitorManager::instance()->takeFreeOutputWindow());
    ASSERT_NE(window, nullptr);
    window->bindMonitor(monitor);
    window->updatePlayErea(true);
    ASSERT_NE(monitor->renderWindow(), nullptr);
    // The screen's rect draws the canvas into the window
    bool drawn = false;
    for (ZRenderRectBase *rect : container.screenItems.front()->getRenderRectList()) {
        if (rect->info().dstObj.object() == monitor->renderWindow()) {
            rect->setVisible(true, true);
            drawn = true;
        }
    }
    ASSERT_TRUE(drawn);

    QTemporaryDir folder;
    const QString file = pushMonitor(folder);
    ASSERT_FALSE(file.isEmpty());
    const QString video = probeStream(file);
    EXPECT_TRUE(video.contains(QStringLiteral("width=640"))) << video.toStdString();
    EXPECT_TRUE(isRed(lastFrameColour(file))) << "the window's picture is sent, not a black frame";
}

} // namespace feedstest
