#include "app/approot/zvideoplayerloader.h"

#include <QCoreApplication>

#include <QDebug>
#include <QVariantMap>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/ivideoplayerex.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/core/zdatapack.h"
#include "model/stage/zdeformergemanager.h"
#include "base/core/zlogmsgmanage.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmemoryimageproducer.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "drivers/hosts/znetfuture.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/projector/zrenderimagemaker.h"
#include "drivers/hosts/zsdnetwork.h"
#include "actions/commands/zsyssetting.h"

namespace zvideoplayerloader {

const int kRequestFollowClock = 11003;
const int kRequestTimeoutMs = 10000;
const int kEngineModule = 2048;

using GetInstanceFunc = IVideoPlayerCOM *(*)();
using FreeStringFunc = void (*)(char16_t *);

using GetFileInfoFunc = int (*)(const char16_t *, FILE_INFO *);
using SaveVideoSnapshotFunc = int (*)(const char16_t *, int64_t, int, int, const char16_t *);
using CancelVideoSnapshotsFunc = void (*)();

std::atomic<ZVideoPlayerLoader *> &activeLoader()
{
    static std::atomic<ZVideoPlayerLoader *> loader{nullptr};
    return loader;
}

std::atomic<bool> &clockServer()
{
    static std::atomic<bool> flag{false};
    return flag;
}

// The loaders holding each engine facade. The library hands its one facade out with one
// reference, whoever asks; a second loader of the same facade (a test's own beside the
// program's) takes a reference of its own, so that each loader's release is its own and the
// facade ends with the last of them.
struct FacadeHolders
{
    std::mutex mutex;
    std::map<IVideoPlayerCOM *, int> loaders;
};

FacadeHolders &facadeHolders()
{
    static FacadeHolders holders;
    return holders;
}

void holdFacade(IVideoPlayerCOM *engine)
{
    FacadeHolders &holders = facadeHolders();
    std::lock_guard<std::mutex> lock(holders.mutex);
    if (holders.loaders[engine]++ > 0)
        engine->AddRef();
}

void releaseFacade(IVideoPlayerCOM *engine)
{
    {
        FacadeHolders &holders = facadeHolders();
        std::lock_guard<std::mutex> lock(holders.mutex);
        auto held = holders.loaders.find(engine);
        if (held != holders.loaders.end() && --held->second <= 0)
            holders.loaders.erase(held);
    }
    engine->Release();
}

ZConfiger *config()
{
    return ZConfiger::instance();
}

QString selfAddressText()
{
    return ZSDNetwork::instance()->ownData().address.toString();
}

} // namespace zvideoplayerloader

ZVideoPlayerLoader::ZVideoPlayerLoader()
    : ZVideoPlayerLoader(defaultLibraryPath())
{
}

ZVideoPlayerLoader::ZVideoPlayerLoader(const QString &libraryPath)
    : m_library(libraryPath)
{
    autoRelease = true;
    start();
}

ZVideoPlayerLoader::~ZVideoPlayerLoader()
{
    ZVideoPlayerLoader *self = this;
    zvideoplayerloader::activeLoader().compare_exchange_strong(self, nullptr);
    if (!m_engine)
        return;
    // The engine must not call back into a loader that is gone
    IVideoPlayerEx *extended = nullptr;
    if (m_engine->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&extended)) == S_OK && extended) {
        extended->SetCallback(nullptr);
        extended->Release();
    }
    m_engine->Close();
    zvideoplayerloader::releaseFacade(m_engine);
    m_engine = nullptr;
    // The library stays loaded: engine threads may still be ending
}

QString ZVideoPlayerLoader::defaultLibraryPath()
{
    return defaultEngineLibraryPath();
}

float ZVideoPlayerLoader::frameRateOfCode(int code)
{
    switch (code) {
    case 1:
        return 30.0f;
    case 2:
        return 59.94f;
    case 3:
        return 60.0f;
    default:
        return 0.0f;
    }
}

bool ZVideoPlayerLoader::isClockServer()
{
    return zvideoplayerloader::clockServer().load();
}

bool ZVideoPlayerLoader::loadEngine()
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    if (!m_library.load()) {
        qWarning("ZVideoPlayerLoader: %s", qPrintable(m_library.errorString()));
        if (log)
            log->error(zvideoplayerloader::kEngineModule,
                       QStringLiteral("Video engine library not loaded: %1").arg(m_library.errorString()));
        return false;
    }
    auto getInstance = reinterpret_cast<zvideoplayerloader::GetInstanceFunc>(m_library.resolve("GetVideoPlayerInstance"));
    m_freeString = reinterpret_cast<zvideoplayerloader::FreeStringFunc>(m_library.resolve("ReelboxFreeString"));
    m_getFileInfo = reinterpret_cast<zvideoplayerloader::GetFileInfoFunc>(m_library.resolve("GetFileInfo"));
    m_saveVideoSnapshot =
        reinterpret_cast<zvideoplayerloader::SaveVideoSnapshotFunc>(m_library.resolve("SaveVideoSnapshot"));
    m_cancelVideoSnapshots =
        reinterpret_cast<zvideoplayerloader::CancelVideoSnapshotsFunc>(m_library.resolve("CancelVideoSnapshots"));
    if (m_getFileInfo)
        zvideoplayerloader::activeLoader().store(this);
    if (!getInstance) {
        if (log)
            log->error(zvideoplayerloader::kEngineModule,
                       QStringLiteral("Video engine library %1 has no GetVideoPlayerInstance").arg(m_library.fileName()));
        return false;
    }
    m_engine = getInstance();
    if (m_engine)
        zvideoplayerloader::holdFacade(m_engine);
    if (!m_engine && log)
        log->error(zvideoplayerloader::kEngineModule, QStringLiteral("Video engine gave no player interface"));
    return m_engine != nullptr;
}

void ZVideoPlayerLoader::start()
{
    m_maxTextureWidth = kDefaultTextureSize;
    m_maxTextureHeight = kDefaultTextureSize;
    // Made here on the main thread; the engine's threads only look them up
    ZMsgEngine::instance();
    ZMediaManager::instance();
    ZProgramManager::instance();
    ZDeforMergeManager::instance();
    ZRenderCutController::instance();

    if (loadEngine()) {
        chooseAdapter();

        IVideoPlayerEx *extended = nullptr;
        if (m_engine->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&extended)) == S_OK && extended) {
            extended->SetCallback(this);
            extended->Release();
        }
        qDebug("ZVideoPlayerLoader:获取播放器接口成功");

        ZConfiger *settings = zvideoplayerloader::config();
        if (settings->getConfigBool(ZConfigKey::DefaultEnableZAR))
            settings->setConfigValue(ZConfigKey::EnableZAR, true);
        if (settings->getConfigBool(QStringLiteral("defaultEnableRym")))
            settings->setConfigValue(QStringLiteral("enableRym"), true);

        applyFrameRate();
        m_engine->SetClockGroupKey(settings->getConfigString(QStringLiteral("GroupKey")).toUtf8().constData());
        m_engine->EnableThreeTexDrawYUV(settings->getConfigInt(QStringLiteral("YUV")));
        if (m_engine->SetAdapter(settings->getConfigInt(QStringLiteral("Adapter"))) >= 0) {
            m_engine->SetHardwareDecoding(settings->getConfigBool(QStringLiteral("HWDecode")));
            m_engine->SetAntiAlias(settings->getConfigInt(QStringLiteral("AntiAliasingLevel")));
            m_engine->SetDropFrame(settings->getConfigBool(QStringLiteral("DropFrames")));
            m_engine->SetRenderOptimizeOff(!settings->getConfigBool(QStringLiteral("RenderOptimize")));
            m_engine->SetCorrectClock(0);
        }
    }

    ZMsgEngine::instance()->subscribe(this, ZMsg::ConnectionChanged);
    ZMsgEngine::instance()->subscribe(this, ZMsg::SettingsChanged);
}

void ZVideoPlayerLoader::freeString(char16_t *text) const
{
    if (text && m_freeString)
        m_freeString(text);
}

void ZVideoPlayerLoader::chooseAdapter()
{
    int32_t count = 0;
    if (m_engine->GetAdapterCount(&count) < 0)
        return;
    int choice = zvideoplayerloader::config()->getConfigInt(QStringLiteral("Adapter"));
    if (choice < 0) {
        // The first adapter that is not an Intel one
        for (int index = 0; index < count; ++index) {
            ADAPTER_INFO info{};
            if (m_engine->GetAdapterInfo(index, &info) < 0)
                continue;
            const QString label = QString::fromUtf16(info.Description ? info.Description : u"")
                                  + QStringLiteral("(%1x%2@%3FPS)").arg(info.Width).arg(info.Height).arg(info.RefreshRate);
            freeString(info.Description);
            freeString(info.DeviceId);
            if (!label.toLower().contains(QLatin1String("intel"))) {
                choice = index;
                break;
            }
        }
    }
    choice = qMin(qMax(choice, 0), count - 1);
    ADAPTER_INFO chosen{};
    if (m_engine->GetAdapterInfo(choice, &chosen) >= 0) {
        m_maxTextureWidth = int32_t(chosen.MaxTextureWidth);
        m_maxTextureHeight = int32_t(chosen.MaxTextureHeight);
        freeString(chosen.Description);
        freeString(chosen.DeviceId);
    }
    auto store = QSharedPointer<CmdImpl::GlobalCtrl::SysSetting>::create(QVariantMap{{QStringLiteral("Adapter"), choice}});
    store->setFlags(0);
    ZCMD::executeCommand(store);
}

void ZVideoPlayerLoader::applyFrameRate()
{
    ZConfiger *settings = zvideoplayerloader::config();
    if (settings->getConfigBool(QStringLiteral("FPSFixed"))) {
        m_engine->SetVerticalSync(0);
        m_engine->SetFPS(settings->getConfigInt(QStringLiteral("FPS")));
    } else {
        m_engine->SetVerticalSync(1);
        m_engine->SetCorrectFPS(frameRateOfCode(settings->getConfigInt(QStringLiteral("SyncFPS"))));
    }
}

qint64 ZVideoPlayerLoader::correctClock(int framesAhead)
{
    if (!m_engine)
        return 0;
    ZSDNetwork *network = ZSDNetwork::instance();
    const int lead = (!network->isValid() || network->usesLocalClock()) ? 0 : framesAhead;
    int64_t time = 0;
    m_engine->GetAlignedFrameTime(uint16_t(qBound(0, lead, 0xFFFF)), &time);
    return time;
}

void ZVideoPlayerLoader::customEvent(QEvent *event)
{
    if (!m_engine)
        return;
    if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event))
        onSettingsChanged(*keys);
    else if (const auto change = zmsg::read<ZMsg::ConnectionChanged>(event))
        onConnectionChanged(std::get<0>(*change), std::get<2>(*change));
}

void ZVideoPlayerLoader::onSettingsChanged(const QStringList &keys)
{
    ZConfiger *settings = zvideoplayerloader::config();
    if (keys.contains(QStringLiteral("FPSFixed")) || keys.contains(QStringLiteral("FPS")) || keys.contains(QStringLiteral("SyncFPS")))
        applyFrameRate();
    if (keys.contains(QStringLiteral("DropFrames")))
        m_engine->SetDropFrame(settings->getConfigBool(QStringLiteral("DropFrames")));
    if (keys.contains(QStringLiteral("FPS")))
        m_engine->SetFPS(settings->getConfigInt(QStringLiteral("FPS")));
    if (keys.contains(QStringLiteral("AntiAliasingLevel")))
        m_engine->SetAntiAlias(settings->getConfigInt(QStringLiteral("AntiAliasingLevel")));
    if (keys.contains(QStringLiteral("HWDecode")))
        m_engine->SetHardwareDecoding(settings->getConfigBool(QStringLiteral("HWDecode")));
    if (keys.contains(QStringLiteral("YUV")))
        m_engine->EnableThreeTexDrawYUV(settings->getConfigInt(QStringLiteral("YUV")));
    if (keys.contains(QStringLiteral("RenderOptimize")))
        m_engine->SetRenderOptimizeOff(!settings->getConfigBool(QStringLiteral("RenderOptimize")));
    if (keys.contains(QStringLiteral("GroupKey")))
        m_engine->SetClockGroupKey(settings->getConfigString(QStringLiteral("GroupKey")).toUtf8().constData());
}

int ZVideoPlayerLoader::clockPort()
{
    const int port = zvideoplayerloader::config()->getConfigInt(QStringLiteral("NetworkClockPort"));
    return port > 0 && port <= 65535 ? port : kClockPort;
}

void ZVideoPlayerLoader::onConnectionChanged(const QString &connectionName, bool connected)
{
    ZSDNetwork *network = ZSDNetwork::instance();
    const int peerRole = network->nodeData(connectionName).role;
    const int selfRole = network->role();
    if (peerRole == 1 || selfRole == 1)
        return;
    const QByteArray address = zvideoplayerloader::selfAddressText().toLocal8Bit();
    // The engine offers no group-sync switch: connections only set its run and clock modes
    if (connected) {
        if (selfRole == 2) {
            if (!(peerRole & 0xFFFC))
                return;
            if (!zvideoplayerloader::clockServer().load()) {
                m_engine->SetRunMode(0);
                m_engine->SetClockRunMode(0, address.constData(), clockPort());
                zvideoplayerloader::clockServer().store(true);
            }
            askPeersToFollowClock({connectionName});
        } else {
            m_engine->SetRunMode(1);
        }
        return;
    }
    if (network->connectionCount(-2) == 0) {
        m_engine->SetRunMode(-1);
        m_engine->SetClockRunMode(-1, address.constData(), clockPort());
        zvideoplayerloader::clockServer().store(false);
    }
}

void ZVideoPlayerLoader::askPeersToFollowClock(const QStringList &connectionNames)
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isValid())
        return;
    ZDataPack pack;
    pack.setValue(QStringLiteral("mod"), 1);
    pack.setValue(QStringLiteral("host"), zvideoplayerloader::selfAddressText());
    pack.setValue(QStringLiteral("port"), clockPort());
    for (const QString &name : connectionNames) {
        QSharedPointer<ZNetFuture> future =
            network->request(name, zvideoplayerloader::kRequestFollowClock, pack, true, zvideoplayerloader::kRequestTimeoutMs);
        if (!future)
            continue;
        // The connection keeps the future until it has answered
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(future.data(), &ZNetFuture::finished, this, [future, name, connection]() {
            QObject::disconnect(*connection);
            if (future->result().toBool())
                zmsg::post<ZMsg::ClockSynced>(nullptr, name, false);
        });
    }
}

void ZVideoPlayerLoader::OnRenderNotify(IZorvaneRenderItem *item, int32_t code, int64_t renderClock, RenderNotifyRecord *record)
{
    Q_UNUSED(code)
    ZRenderCutController *controller = ZRenderCutController::instance();
    if (!controller)
        return;
    float alpha = 1.0f;
    controller->onRenderNotify(item, renderClock, record ? &record->videoProperty.alpha : &alpha);
}

void ZVideoPlayerLoader::OnPlayStatus(EnginePlayStatus *status)
{
    if (!status)
        return;
    ZMsgEngine *messages = ZMsgEngine::instance();
    ZMediaManager *media = ZMediaManager::instance();
    if (!messages)
        return;
    switch (status->category) {
    case PSC_PLAYLIST: {
        const auto *record = reinterpret_cast<const PlaylistRecord *>(status->object);
        if (!record || !media)
            return;
        const std::shared_ptr<ZMediaItemBase> item = media->itemOfCore(record->playlist);
        if (item)
            zmsg::sendTo<ZMsg::PlaylistState>(item.get(), *record, true);
        return;
    }
    case PSC_FILE: {
        switch (status->kind) {
        case PS_OPENED: case PS_OPEN_FAILED: case PS_SEEKING: case PS_SEEK_COMPLETE: case PS_PAUSED:
        case PS_PLAYING: case PS_LOOPED: case PS_PLAY_COMPLETE: case PS_STOPED: case PS_CLOSED:
            break;
        default:
            return;
        }
        auto *file = reinterpret_cast<IZorvaneFile *>(status->object);
        const std::shared_ptr<ZMediaItemBase> item = media ? media->itemOfCore(file) : nullptr;
        if (item)
            zmsg::sendTo<ZMsg::FileState>(item.get(), std::make_tuple(PLAYER_STATE(status->kind), file), true);
        return;
    }
    case PSC_PROGRAM: {
        // The program list belongs to the main thread: the program is looked up there. The engine
        // object is only compared, never used.
        auto *core = reinterpret_cast<IZorvaneProgram *>(status->object);
        const PLAYER_STATE state = PLAYER_STATE(status->kind);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [core, state] {
                ZProgramManager *programs = ZProgramManager::instance();
                QObject *program = programs ? programs->programOfCore(core) : nullptr;
                if (program)
                    zmsg::sendTo<ZMsg::ProgramPlayState>(program, state, false);
            },
            Qt::QueuedConnection);
        return;
    }
    case PSC_CLOCK:
        if (status->kind == CSK_SECOND_TICK)
            zmsg::post<ZMsg::ClockTick>(nullptr,
                                        QStringLiteral("%1,%2").arg(qint64(status->object)).arg(qint64(status->value)));
        else if (status->kind == CSK_BASE_MISSED)
            zmsg::post<ZMsg::ClockTick>(
                nullptr, QStringLiteral("error,%1").arg(qint32(quint32(quint64(status->object) & 0xFFFFFFFFu))));
        else if (status->kind == CSK_HARD_CLOCK_UNAVAILABLE)
            zmsg::post<ZMsg::LocalClockFailed>(nullptr);
        return;
    case PSC_ENCODE:
        if (status->kind == 21)
            zmsg::post<ZMsg::EncodeProgress>(nullptr, float(qint32(quint32(quint64(status->object) & 0xFFFFFFFFu))));
        else if (status->kind == 22)
            zmsg::post<ZMsg::EncodeFinished>(nullptr);
        return;
    case PSC_STREAM_OUTPUT: {
        PushStreamState state;
        if (status->kind == 24)
            state = PushStreamRetrying;
        else if (status->kind == 25)
            state = PushStreamReconnected;
        else if (status->kind == 26)
            state = PushStreamFailed;
        else
            return;
        zmsg::post<ZMsg::PushStreamState>(nullptr, state);
        return;
    }
    default:
        return;
    }
}

void ZVideoPlayerLoader::OnRequestImage(IZorvaneFile *file, void *request, CMediaSample *sample)
{
    ZMediaManager *media = ZMediaManager::instance();
    const std::shared_ptr<ZMediaItemBase> item = media ? media->itemOfCore(file) : nullptr;
    if (item) {
        if (auto *producer = dynamic_cast<ZMemoryImageProducer *>(item.get()))
            producer->produce(file, request, sample);
        return;
    }
    ZDeforMergeManager *warp = ZDeforMergeManager::instance();
    if (!warp)
        return;
    QSharedPointer<ZRenderImageMaker> maker = warp->renderWinCoreMaker(file);
    if (!maker)
        maker = warp->renderOutputCoreMaker(file);
    if (maker)
        maker->produce(file, request, sample);
}

int ZVideoPlayerLoader::getFileInfo(const QString &path, FILE_INFO *info) const
{
    if (!m_getFileInfo || !info)
        return 0;
    const std::u16string text = path.toStdU16String();
    return m_getFileInfo(text.c_str(), info);
}

int ZVideoPlayerLoader::saveVideoSnapshot(const QString &videoPath, qint64 timeMs, int width, int height,
                                          const QString &imagePath) const
{
    if (!m_saveVideoSnapshot)
        return 0;
    const std::u16string video = videoPath.toStdU16String();
    const std::u16string image = imagePath.toStdU16String();
    return m_saveVideoSnapshot(video.c_str(), timeMs, width, height, image.c_str());
}

void ZVideoPlayerLoader::cancelVideoSnapshots() const
{
    if (m_cancelVideoSnapshots)
        m_cancelVideoSnapshots();
}

ZVideoPlayerLoader *ZVideoPlayerLoader::activeLoader()
{
    return zvideoplayerloader::activeLoader().load();
}

void ZVideoPlayerLoader::OnLogMessage(int32_t level, const char16_t *line)
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    if (!messages)
        return;
    const QString text = line ? QString::fromUtf16(line) : QString();
    zmsg::post<ZMsg::EngineLogLine>(nullptr, QString::number(level) + QStringLiteral("*####*") + text);
}
