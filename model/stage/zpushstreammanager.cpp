#include "model/stage/zpushstreammanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QVector>
#include <QtConcurrent/QtConcurrentRun>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvanerendertarget.h"
#include "base/core/zmessages.h"
#include "model/stage/zcanvasitem.h"
#include "base/core/zcrashhandler.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramitem.h"
#include "base/core/zprojectstatus.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/core/iengineaccess.h"
#include "base/core/zmessageids.h"

namespace zpushstreammanager {

// Closing waits at most this long for the running task before it goes on.
constexpr int kCloseWaitMs = 10000;

PushStreamState stopTask(IZorvaneOutput *output)
{
    prepareThreadForCrashReports();
    if (output) {
        output->Stop();
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->RemoveOutput2(output);
        output->Release();
    }
    return PushStreamOff;
}

PushStreamState startTask(IZorvaneOutput *output)
{
    prepareThreadForCrashReports();
    if (!output)
        return PushStreamStartFailed;
    return output->Start() < 0 ? PushStreamStartFailed : PushStreamRunning;
}

bool isLive(PushStreamState state)
{
    return state == PushStreamConnectionLost || state == PushStreamReconnected || state == PushStreamRunning;
}

} // namespace zpushstreammanager

using namespace zpushstreammanager;

ZPushStreamManager::ZPushStreamManager(QObject *parent)
    : QObject(parent)
{
    m_dialogTimer.setSingleShot(true);
    connect(&m_dialogTimer, &QTimer::timeout, this, [this] {
        if (m_failureDialog) {
            m_failureDialog->accept();
            m_failureDialog->hide();
        }
    });
    connect(&m_watcher, &QFutureWatcher<PushStreamState>::finished, this, &ZPushStreamManager::onTaskFinished);
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::ProjectClosed, ZMsg::ProjectOpened, ZMsg::MonitorRemoved, ZMsg::PushStreamState,
                   ZMsg::ProjectCreating, ZMsg::ProjectLoading})
        messages->subscribe(this, id);
}

ZPushStreamManager::~ZPushStreamManager()
{
    // A task still running owns the output until it ends
    m_watcher.waitForFinished();
    if (m_failureDialog)
        delete m_failureDialog.data();
}

st_PushStreamStru ZPushStreamManager::setting() const
{
    QMutexLocker lock(&m_mutex);
    return m_record;
}

PushStreamState ZPushStreamManager::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

void ZPushStreamManager::setState(PushStreamState state)
{
    QMutexLocker lock(&m_mutex);
    m_state = state;
}

bool ZPushStreamManager::projectBusy()
{
    return ZProjectStatus::isBusy();
}

bool ZPushStreamManager::isTaskRunning() const
{
    return m_watcher.isRunning() || !m_watcher.isFinished();
}

ZMonitorItem *ZPushStreamManager::monitorItem() const
{
    const QString guid = setting().monitor;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    return registry ? dynamic_cast<ZMonitorItem *>(registry->find(guid)) : nullptr;
}

void ZPushStreamManager::applySetting(const st_PushStreamStru &given)
{
    // Only stream addresses: a file or other URL would make the engine write wherever it points
    if (!st_PushStreamStru::acceptableAddress(given.address)) {
        qWarning("Push stream setting refused: address %s is not rtmp:// or rtmps://",
                 qPrintable(st_PushStreamStru::maskedAddress(given.address)));
        return;
    }
    QString monitor;
    QString previous;
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        monitor = given.monitor;
        previous = m_record.monitor;
        const int rate = st_PushStreamStru::normalisedRate(given.videoRate);
        ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
        if (!registry || !dynamic_cast<ZMonitorItem *>(registry->find(monitor)))
            monitor = QStringLiteral("{nullptr_guid}");
        // The rate is compared as it is stored, so re-applying a refused rate leaves a live stream
        changed = given.address != m_record.address || given.resolution != m_record.resolution
            || given.fps != m_record.fps || rate != m_record.videoRate || given.enable != m_record.enable;
        m_record.address = given.address;
        m_record.monitor = monitor;
        m_record.resolution = given.resolution;
        m_record.fps = given.fps;
        m_record.videoRate = rate;
        m_record.enable = given.enable;
    }
    qInfo("Push stream setting: address %s, monitor %s, %s at %d fps, rate %d, %s",
          qPrintable(st_PushStreamStru::maskedAddress(given.address)), qPrintable(monitor),
          qPrintable(given.resolution), given.fps, st_PushStreamStru::normalisedRate(given.videoRate),
          given.enable ? "on" : "off");
    const PushStreamState now = state();
    if (!changed && isLive(now) && monitor != previous)
        setupOutput(true);
    else
        changed = changed || monitor != previous;
    if (projectBusy())
        return;
    const bool enabled = setting().enable;
    if (!enabled)
        stop();
    else if (changed || !isLive(now))
        restart();
}

void ZPushStreamManager::restart()
{
    {
        QMutexLocker lock(&m_mutex);
        m_steps = {false, true};
    }
    processSteps();
}

void ZPushStreamManager::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_steps = {false};
    }
    processSteps();
}

void ZPushStreamManager::processSteps()
{
    if (m_steps.isEmpty() || isTaskRunning())
        return;
    const bool start = m_steps.takeFirst();
    if (!start) {
        IZorvaneOutput *output = m_output;
        m_output = nullptr;
        m_watcher.setFuture(QtConcurrent::run(&stopTask, output));
        return;
    }
    const PushStreamState set = setupOutput(false);
    setState(set);
    warnIfFailed(set);
    if (set == PushStreamSetUp)
        m_watcher.setFuture(QtConcurrent::run(&startTask, m_output));
    else
        zmsg::post<ZMsg::PushStateChanged>(nullptr, int(set), true);
}

void ZPushStreamManager::onTaskFinished()
{
    const PushStreamState result = m_watcher.result();
    setState(result);
    zmsg::post<ZMsg::PushStateChanged>(nullptr, int(result), true);
    warnIfFailed(result);
    emit taskFinished(int(result));
    if (m_rebindPending) {
        m_rebindPending = false;
        if (isLive(state()))
            setupOutput(true);
    }
    processSteps();
}

void ZPushStreamManager::warnIfFailed(PushStreamState state)
{
    if (state != PushStreamSetUpFailed && state != PushStreamStartFailed)
        return;
    if (projectBusy() || !m_failureDialog || m_failureDialog->isVisible())
        return;
    m_dialogTimer.start(m_warningMs);
    m_failureDialog->exec(m_failureDialog->parentWidget());
    m_dialogTimer.stop();
}

PushStreamState ZPushStreamManager::setupOutput(bool rebindOnly)
{
    if (rebindOnly && isTaskRunning()) {
        // The task owns the output now; the re-bind follows its end
        m_rebindPending = true;
        return PushStreamSetUp;
    }
    const st_PushStreamStru record = setting();
    if (!record.enable)
        return PushStreamOff;
    ZMonitorItem *monitor = monitorItem();
    int width = 0;
    int height = 0;
    if (record.address.isEmpty() || !monitor || !st_PushStreamStru::parseResolution(record.resolution, &width, &height))
        return PushStreamSetUpFailed;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!m_output && (!engine || engine->CreateOutput2(&m_output) < 0 || !m_output)) {
        m_output = nullptr;
        return PushStreamSetUpFailed;
    }
    if (ZRenderWindow *window = monitor->renderWindow()) {
        IZorvaneRenderObject *target = window->coreObject();
        if (!target)
            return PushStreamSetUp;
        const PointRect whole{};
        const PointRect place = monitor->getInfo().posInSrceenMangeDlg;
        m_output->SetVideoInput(&target, &whole, &place, 1);
    } else {
        // Composed from the real stage, as the monitor's NDI picture is
        QVector<IZorvaneRenderObject *> targets;
        QVector<PointRect> sources;
        QVector<PointRect> destinations;
        for (const ZMonitorItem::NdiInput &input : monitor->stageInputs()) {
            targets.append(input.object);
            sources.append(input.source);
            destinations.append(input.destination);
        }
        m_output->SetVideoInput(targets.data(), sources.data(), destinations.data(), uint32_t(targets.size()));
    }
    if (!rebindOnly) {
        m_output->SetVideoEncodeParam(0, width, height, double(record.fps), record.videoRate);
        const std::u16string url = record.address.toStdU16String();
        m_output->SetOutputUrl(url.c_str());
        m_output->SetMuxFormat(u"flv");
    }
    return PushStreamSetUp;
}

ZDataPack ZPushStreamManager::pack(ZDataPack pack) const
{
    pack.setName(QStringLiteral("PushStreams"));
    ZDataPack child;
    child.setName(QStringLiteral("pushStream"));
    setting().pack(child);
    pack.appendChild(child);
    return pack;
}

void ZPushStreamManager::load(const ZDataPack &pack)
{
    QMutexLocker lock(&m_mutex);
    m_record.unpack(pack);
    m_record.enable = false;
}

void ZPushStreamManager::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ProjectCreating:
    case ZMsg::ProjectLoading: {
        QMutexLocker lock(&m_mutex);
        m_record = st_PushStreamStru();
        return;
    }
    case ZMsg::ProjectOpened:
        if (!m_failureDialog) {
            m_failureDialog = new ZTipDlg(ZTipDlg::Warning, tr("错误"), tr("无法连接到服务器"), ZFrameDialog::Ok,
                                          ZMonitorManager::dialogParent());
            m_failureDialog->hide();
        }
        if (setting().enable)
            restart();
        return;
    case ZMsg::ProjectClosed: {
        stop();
        // The stop has started (and a start it waits for has ended) before closing goes on
        QElapsedTimer waited;
        waited.start();
        while (!m_steps.isEmpty() && waited.elapsed() < kCloseWaitMs) {
            processSteps();
            if (m_steps.isEmpty())
                break;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(2);
        }
        return;
    }
    case ZMsg::MonitorRemoved: {
        const ZMonitorItem *monitor = zmsg::read<ZMsg::MonitorRemoved>(event);
        if (monitor && monitor->guid() == setting().monitor)
            stop();
        return;
    }
    case ZMsg::PushStreamState: {
        const auto engineState = zmsg::read<ZMsg::PushStreamState>(event);
        if (!engineState)
            return;
        const int reported = int(*engineState);
        if (reported != PushStreamConnectionLost && reported != PushStreamReconnected && reported != PushStreamStartFailed)
            return;
        setState(PushStreamState(reported));
        zmsg::post<ZMsg::PushStateChanged>(nullptr, reported, true);
        return;
    }
    default:
        QObject::customEvent(event);
    }
}
