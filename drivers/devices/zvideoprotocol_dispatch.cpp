// What each console frame does on the show.
#include "drivers/devices/zvideoprotocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVariantMap>
#include <memory>

#include "actions/commands/cmdglobalplaypause.h"
#include "drivers/devices/omnicomcontroller.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zcontroldev.h"
#include "drivers/devices/zdevlog.h"
#include "base/core/zfileinimanager.h"
#include "base/core/zlogindpowercontrol.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/iprogramcontainer.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "actions/commands/zstagecommands.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "actions/user/zusercallerimpl.h"
#include "drivers/devices/zvideoconsolesettings.h"
#include "base/core/iengineaccess.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "actions/user/zfileflows.h"
#include "actions/user/zprogramflows.h"

namespace zvideoprotocol {
extern int g_mainKvSequence;
extern int g_switchSequence;
extern int g_prePlanSequence;
extern bool g_openWaiting;
extern bool g_openDone;
extern bool g_openOutcome;
} // namespace zvideoprotocol

using namespace zvideoprotocol;

namespace {

ZConfiger *config()
{
    return ZConfiger::instance();
}


} // namespace

bool ZVideoProtocol::isProjectOpen()
{
    ZProjectManager *projects = ZProjectManager::instance();
    return projects && projects->isProjectOpen();
}

ZStageItem *ZVideoProtocol::stageOfKind(int kind)
{
    ZStageManager *stages = ZStageManager::instance();
    if (!stages)
        return nullptr;
    switch (kind) {
    case 0: return stages->currentStage();
    case 1: return stages->findStage(ZStageIds::OutputStage);
    case 2: return stages->findStage(ZStageIds::PreeditStage);
    default: return nullptr;
    }
}

ZStageItem *ZVideoProtocol::realModeStage()
{
    return stageOfKind(config()->getConfigBool(QStringLiteral("RealMode")) ? 1 : 2);
}

ZMediaGroup *ZVideoProtocol::prePlanLibrary()
{
    ZMediaManager *media = ZMediaManager::instance();
    return media ? media->topGroup(ZMediaManager::PrePlanGroupType) : nullptr;
}

ZMediaGroup *ZVideoProtocol::kvGroup()
{
    ZMediaGroup *library = prePlanLibrary();
    if (!library)
        return nullptr;
    const QList<ZMediaGroup *> groups = library->findChildren<ZMediaGroup>({}, true);
    for (ZMediaGroup *group : groups) {
        if (group->isKVGroup())
            return group;
    }
    return nullptr;
}

QList<ZMediaGroup *> ZVideoProtocol::prePlanGroups(bool keepKv) const
{
    ZMediaGroup *library = prePlanLibrary();
    if (!library)
        return {};
    return library->findChildren<ZMediaGroup>([keepKv](ZMediaGroup *g) { return keepKv || !g->isKVGroup(); }, false);
}

QList<ZPrePlanMediaItem *> ZVideoProtocol::directPrePlans(ZMediaGroup *group)
{
    return group ? findPrePlans(group, false) : QList<ZPrePlanMediaItem *>();
}

bool ZVideoProtocol::playStage(int kind)
{
    ZStageItem *stage = stageOfKind(kind);
    if (!stage)
        return false;
    IEngineAccess *loader = engineAccess();
    runPlayPause(stage->guid(), 1, loader ? loader->correctClock(2) : 0);
    return true;
}

bool ZVideoProtocol::pauseStage(int kind)
{
    ZStageItem *stage = stageOfKind(kind);
    if (!stage)
        return false;
    IEngineAccess *loader = engineAccess();
    runPlayPause(stage->guid(), 0, loader ? loader->correctClock(2) : 0);
    return true;
}

bool ZVideoProtocol::stopStage(int kind)
{
    ZStageItem *stage = stageOfKind(kind);
    if (!stage)
        return false;
    ZProgramItem *program = stage->mainProgram();
    if (program) {
        zDevLog(QStringLiteral("停止"));
        ZUserCallerImpl::instance()->stopProgram(program->guid());
    }
    return true;
}

bool ZVideoProtocol::callPrePlanByNumber(int index, int transition)
{
    if (!isProjectOpen() || index < 0)
        return false;
    zDevLog(QStringLiteral("调用预案 ： ") + QString::number(index));
    ZMediaGroup *library = prePlanLibrary();
    if (!library)
        return false;
    const bool keepKv = deviceTypeNow() == 4;
    const QList<ZPrePlanMediaItem *> all = library->findChildren<ZPrePlanMediaItem>(
        [keepKv](ZPrePlanMediaItem *p) {
            auto *parent = p->parentNode();
            return keepKv || !parent || !parent->isKVGroup();
        },
        true);
    if (index >= all.size())
        return false;
    ZPrePlanMediaItem *preplan = all.at(index);
    ZStageItem *stage = realModeStage();
    zDevLog(QStringLiteral("调用预案 ： ") + preplan->name());
    ZUserCallerImpl::instance()->openPreplan(preplan->guid(), stage ? stage->guid() : QString(), transition, false);
    return true;
}

quint8 ZVideoProtocol::dispatchFrame(const QByteArray &frame, const QByteArray &peer)
{
    if (frame.size() < kMinFrame)
        return 0;
    m_peer = peer;
    const quint8 group = quint8(frame.at(1));
    const quint8 code = quint8(frame.at(2));
    switch (group) {
    case 0:
        dispatchGroup0(frame);
        break;
    case 1:
        if (isProjectOpen()) {
            const bool called = callPrePlanByNumber(int(code) - 0x11, 1);
            echo(frame);
            m_reply[5] = called ? 0x11 : 0x10;
            sendReply();
        }
        break;
    case 2:
        dispatchGroup2(frame);
        break;
    case 3:
        if (code == 0) {
            switch (arg(frame, 5)) {
            case 0: sendPrePlanGroups(frame); break;
            case 1: sendGroupPrePlans(frame); break;
            case 2: sendEffectList(frame); break;
            default: break;
            }
            takeVersions(frame);
        }
        break;
    case 4:
        if (code == 0)
            takeVersions(frame);
        break;
    case 0xFF:
        omniReport(frame);
        break;
    default:
        break;
    }
    return 0;
}

void ZVideoProtocol::identify(const QByteArray &frame)
{
    const quint8 model = arg(frame, 5);
    int type = 0;
    QString name;
    switch (model) {
    case 0x00: type = 2; name = QStringLiteral("Orca"); break;
    case 0x55: type = 4; name = QStringLiteral("Vega"); break;
    case 0x88: type = 5; name = QStringLiteral("Lyra"); break;
    case 0xA0: type = 1; name = QStringLiteral("Omni"); break;
    case 0xAA: type = 3; name = QStringLiteral("Pavo"); break;
    default: break;
    }
    ZControlDev *dev = device();
    if (type != 0) {
        zDevLog(QStringLiteral("硬件模块： ") + name);
        if (model == 0xA0 && dev && dev->deviceType() == 1) {
            clearReply();
            const quint8 hello[] = {0x14, 0xFF, 0xF4, 0x0A, 0x00, 0x00, 0x00};
            std::memcpy(m_reply, hello, sizeof hello);
            sendReply();
        }
        if (dev && dev->deviceType() != type)
            dev->setDeviceType(type, false);
    }
    ack(0, 12, {0x11, 0x11, 0x11, 0x11});
}

quint8 ZVideoProtocol::openRecentProject(int index)
{
    QVector<st_RecentProjectStru> recent;
    if (ZProjectRecorder *recorder = ZProjectRecorder::instance())
        recorder->projects(recent);
    if (index < 0 || index >= recent.size())
        return 0x10;
    if (g_openWaiting)
        return 0x10; // one wait at a time
    g_openWaiting = true;
    g_openDone = false;
    g_openOutcome = false;
    zmsg::post<ZMsg::OpenRecentProjectAt>(nullptr, index, true);
    QDeadlineTimer deadline(kOpenWaitMs);
    // The device may go meanwhile: the wait lets the protocol's gate go
    const std::shared_ptr<JobGate> gate = jobGate();
    const bool attached = gate->whileLetGo([&deadline] {
        while (!g_openDone && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    });
    const bool outcome = g_openDone && g_openOutcome;
    g_openWaiting = false;
    g_openDone = false;
    if (!attached)
        return 0;
    return outcome ? 0x11 : 0x10;
}

bool ZVideoProtocol::shutdown()
{
    if (!ZVideoConsoleSettings::shutdownEnabled())
        return false;
    ZPowerControl *power = ZVideoConsoleSettings::powerControl();
    QString error;
    std::unique_ptr<ZLogindPowerControl> own;
    if (!power) {
        own = std::make_unique<ZLogindPowerControl>();
        power = own.get();
    }
    return power->powerOff(&error);
}

void ZVideoProtocol::pressKey(int key)
{
    if (!ZVideoConsoleSettings::keysEnabled())
        return;
    QObject *target = QGuiApplication::focusObject();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QObject *again = QGuiApplication::focusObject();
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(again ? again : target, &release);
}

void ZVideoProtocol::dispatchGroup0(const QByteArray &frame)
{
    const quint8 code = quint8(frame.at(2));
    const quint8 a5 = arg(frame, 5);
    ZUserCallerImpl *caller = ZUserCallerImpl::instance();
    switch (code) {
    case 0:
        identify(frame);
        return;
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: {
        const quint8 result = openRecentProject(code - 1);
        if (result == 0)
            return;
        ack(code, 10, {result});
        return;
    }
    case 10: {
        if (!isProjectOpen())
            return;
        bool on = a5 == 0xAA;
        if (a5 != 0x55 && a5 != 0xAA)
            on = !config()->getConfigBool(QStringLiteral("RT_BlackOutput"));
        caller->blackSwitch(on);
        ack(0x0A, 10, {quint8(0x10 + (on ? 1 : 0))});
        return;
    }
    case 11:
        ack(0x0B, 12, {quint8(cpuLoad()), quint8(secondReading()), quint8(thirdReading()), quint8(memoryLoad())});
        return;
    case 12: {
        int percent = 0;
        ZProgramManager *programs = ZProgramManager::instance();
        ZProgramItem *program = programs && programs->container() ? programs->container()->programAt(0) : nullptr;
        if (program && program->duration() > 0) {
            qint64 position = 0;
            for (const auto &layer : program->getLayers()) {
                for (const auto &file : layer->files())
                    position = qMax(position, file->currentPosition());
            }
            percent = int(qBound<qint64>(0, position * 100 / program->duration(), 100));
        }
        ack(0x0C, 10, {0, quint8(percent)});
        return;
    }
    case 14:
        ack(0x0E, 10, {quint8(fixedReading())});
        return;
    case 15:
        caller->blackSwitch(!config()->getConfigBool(QStringLiteral("RT_BlackOutput")));
        ack(0x0F, 10, {0x11});
        return;
    case 16:
        sendRecentProjects();
        return;
    case 21: case 22: case 23: {
        if (!isProjectOpen())
            return;
        // Unknown kinds and missing stages answer 0x10
        const bool done = code == 21 ? playStage(a5) : code == 22 ? pauseStage(a5) : stopStage(a5);
        echo(frame);
        m_reply[5] = done ? 0x11 : 0x10;
        sendReply();
        return;
    }
    case 24:
        if (ZMonitorManager *monitors = ZMonitorManager::instance()) {
            if (a5 == 0x55)
                monitors->setMonitorsOpened(false);
            else if (a5 == 0xAA)
                monitors->setMonitorsOpened(true);
        }
        return;
    case 25: {
        const bool accepted = shutdown();
        echo(frame);
        m_reply[5] = m_reply[6] = accepted ? 0xAA : 0x00;
        sendReply();
        return;
    }
    case 26: case 27: {
        if (!isProjectOpen())
            return;
        const int volume = config()->getConfigInt(QStringLiteral("Volume"));
        zDevLog(code == 26 ? QStringLiteral("音量加") : QStringLiteral("音量减"));
        caller->setVolume(qBound(0, volume + (code == 26 ? 10 : -10), 100));
        echo(frame);
        m_reply[5] = m_reply[6] = 0;
        sendReply();
        return;
    }
    case 28: {
        if (!isProjectOpen())
            return;
        bool mute = a5 == 0xAA;
        if (a5 != 0x55 && a5 != 0xAA)
            mute = !config()->getConfigBool(QStringLiteral("Mute"));
        zDevLog(mute ? QStringLiteral("静音") : QStringLiteral("取消静音"));
        caller->setMute(mute);
        echo(frame);
        m_reply[5] = a5 == 0xAA ? 0x11 : 0x10;
        sendReply();
        return;
    }
    default:
        return;
    }
}

bool ZVideoProtocol::callMainKv(int index)
{
    if (index < 0)
        return false;
    zDevLog(QStringLiteral("切主KV") + QString::number(index));
    ZMediaGroup *kv = kvGroup();
    if (!kv || index >= kv->childCount())
        return false;
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(kv->children().at(index));
    if (!preplan)
        return false;
    zDevLog(QStringLiteral("切主KV") + preplan->name());
    ZStageItem *stage = realModeStage();
    ZUserCallerImpl::instance()->openPreplan(preplan->guid(), stage ? stage->guid() : QString(), 1, false);
    zmsg::post<ZMsg::SelectPreplanGroup>(nullptr, kv->indexInParent(), true);
    return true;
}

void ZVideoProtocol::switchGroup(int number)
{
    const QList<ZMediaGroup *> groups = prePlanGroups(true);
    if (deviceTypeNow() != 4) {
        ZMediaGroup *kv = kvGroup();
        if (kv && groups.contains(kv) && number >= kv->indexInParent())
            ++number;
    }
    if (number >= 0 && number < groups.size())
        zmsg::post<ZMsg::SelectPreplanGroup>(nullptr, number, true);
}

void ZVideoProtocol::generalParameter(const QByteArray &frame)
{
    const int value = arg(frame, 6) * 256 + arg(frame, 7);
    ZUserCallerImpl *caller = ZUserCallerImpl::instance();
    switch (arg(frame, 5)) {
    case 1:
        zDevLog(QStringLiteral("通用参数: 音量") + QString::number(value));
        caller->setVolume(qBound(0, value, 100));
        break;
    case 3:
        zDevLog(QStringLiteral("通用参数: seek步长") + QString::number(value));
        ZFileIniManager::setValue(QStringLiteral("seekStep"), value);
        break;
    case 4: {
        const qint64 s = value <= 0x8000 ? value : qint64(value) - 65535;
        const qint64 step = s * 100;
        ZStageItem *output = stageOfKind(1);
        if (ZProgramItem *program = output ? output->mainProgram() : nullptr) {
            zDevLog(QStringLiteral("通用参数: seek到") + QString::number(step));
            ZFileFlows::seekStep(program, step);
        }
        break;
    }
    case 5:
        zDevLog(QStringLiteral("通用参数: 淡入淡出时间") + QString::number(value * 100));
        caller->sysSetting({{QStringLiteral("SwitchEffLen"), double(value * 100)}});
        break;
    default:
        break;
    }
}

void ZVideoProtocol::generalSwitch(const QByteArray &frame)
{
    const quint8 sequence = arg(frame, 5);
    if (sequence == g_switchSequence)
        return;
    g_switchSequence = sequence;
    const quint8 state = arg(frame, 7);
    if (state != 0x55 && state != 0xAA)
        return;
    ZUserCallerImpl *caller = ZUserCallerImpl::instance();
    struct Key
    {
        int selector;
        const char *text;
        int key;
    };
    static const Key keys[] = {{8, "page up", Qt::Key_PageUp}, {9, "page down", Qt::Key_PageDown},
                               {10, "up", Qt::Key_Up},         {11, "down", Qt::Key_Down},
                               {12, "left", Qt::Key_Left},     {13, "right", Qt::Key_Right},
                               {14, "enter", Qt::Key_Enter}};
    const int selector = arg(frame, 6);
    switch (selector) {
    case 1:
        zDevLog(QStringLiteral("通用参数: 实时"));
        caller->setWorkMode(1, 0);
        return;
    case 2:
        zDevLog(QStringLiteral("通用参数: 预编"));
        caller->setWorkMode(0, 0);
        return;
    case 7: {
        const bool lock = state == 0xAA;
        zDevLog(QStringLiteral("通用参数: ") + (lock ? QStringLiteral("锁屏") : QStringLiteral("解锁屏幕")));
        caller->lockEditArea(lock);
        return;
    }
    default:
        for (const Key &k : keys) {
            if (k.selector == selector) {
                zDevLog(QStringLiteral("通用参数: ") + QLatin1String(k.text));
                pressKey(k.key);
            }
        }
        return;
    }
}

void ZVideoProtocol::groupPrePlan(const QByteArray &frame)
{
    const int code = quint8(frame.at(2));
    const int g = arg(frame, 5);
    const int p = code - 0x11;
    const int action = arg(frame, 6) & 3;
    static const char *texts[] = {"调用预案 ： ", "更新预案 ： ", "删除预案 ： "};
    if (action == 3 || p < 0)
        return;
    const QString text = QString::fromUtf8(texts[action]);
    zDevLog(text + QStringLiteral("%1:%2").arg(g).arg(p));
    const QList<ZMediaGroup *> groups = prePlanGroups(deviceTypeNow() == 4);
    if (g >= groups.size())
        return;
    ZMediaGroup *group = groups.at(g);
    ZPrePlanMediaItem *preplan = group->prePlanAt(p);
    if (!preplan)
        return;
    zDevLog(text + preplan->name());
    ZUserCallerImpl *caller = ZUserCallerImpl::instance();
    if (action == 0) {
        ZStageItem *stage = realModeStage();
        caller->openPreplan(preplan->guid(), stage ? stage->guid() : QString(), 1, false);
    } else if (action == 1) {
        ZStageItem *stage = stageOfKind(0);
        caller->capturePreplanFromStage(preplan->guid(), stage ? stage->guid() : QString(), 0);
    } else {
        runMediaRemove(preplan->guid());
    }
}

void ZVideoProtocol::dispatchGroup2(const QByteArray &frame)
{
    const quint8 code = quint8(frame.at(2));
    const int type = deviceTypeNow();
    switch (code) {
    case 0: {
        if (!isProjectOpen())
            return;
        if (type == 5) {
            if (arg(frame, 6) == g_mainKvSequence)
                return;
            g_mainKvSequence = arg(frame, 6);
        }
        const bool called = callMainKv(int(arg(frame, 5)) - 1);
        echo(frame);
        m_reply[6] = called ? 0xAA : 0x55;
        sendReply();
        return;
    }
    case 1: {
        if (!isProjectOpen())
            return;
        const quint8 a5 = arg(frame, 5);
        if (a5 > 1)
            return;
        zDevLog(a5 == 0 ? QStringLiteral("淡入淡出幻切take") : QStringLiteral("直切Cut"));
        if (config()->getConfigBool(QStringLiteral("RealMode")))
            return;
        // Take fades over the set switch length, cut goes straight over
        const int fadeMs = a5 == 0 ? config()->getConfigInt(QStringLiteral("SwitchEffLen")) : 1000;
        if (ZProgramManager::instance())
            ZProgramFlows::outputPreedit(fadeMs, a5 == 0 ? 2 : 1);
        return;
    }
    case 2:
        zDevLog(QStringLiteral("tbar环切"));
        return;
    case 3: {
        if (!isProjectOpen())
            return;
        const int number = arg(frame, 5) * 256 + arg(frame, 6);
        zDevLog(QStringLiteral("切预案组") + QString::number(number));
        switchGroup(number);
        return;
    }
    case 4:
        if (type == 5)
            switchFileEffect(frame);
        else if (type == 4)
            setEffectMask(frame);
        return;
    case 5:
        if (type == 5)
            setEffectValues(frame);
        else if (type == 4)
            stepEffectParam(frame);
        return;
    case 6:
        generalParameter(frame);
        return;
    case 7:
        generalSwitch(frame);
        return;
    case 255:
        if (type == 5) {
            zDevLog(QStringLiteral("查询: Lyra"));
            sendLyraStatus();
        } else if (isProjectOpen()) {
            zDevLog(QStringLiteral("查询..."));
            sendStatus();
        }
        return;
    default:
        if (code >= 16 && code <= 254) {
            if (!isProjectOpen())
                return;
            if (type == 5) {
                const int sequence = arg(frame, 6) >> 3;
                if (sequence == g_prePlanSequence)
                    return;
                g_prePlanSequence = sequence;
            }
            groupPrePlan(frame);
        }
        return;
    }
}

void ZVideoProtocol::takeVersions(const QByteArray &frame)
{
    const int a9 = arg(frame, 9), a10 = arg(frame, 10), a19 = arg(frame, 19), a20 = arg(frame, 20);
    m_version1 = a9 * 256 + a10;
    m_version2 = a19 * 256 + a20;
    zDevLog(QStringLiteral("Vega版本:V%1.%2 V%3.%4").arg(a9).arg(a10).arg(a19).arg(a20));
}

void ZVideoProtocol::omniReport(const QByteArray &frame)
{
    const int number = arg(frame, 5);
    const bool on = arg(frame, 7) == 0xAA;
    const int width = arg(frame, 8) * 256 + arg(frame, 9);
    const int height = arg(frame, 10) * 256 + arg(frame, 11);
    ZControlDev *dev = device();
    const QString id = dev ? dev->guid() : QString();
    OmniComController *omni = OmniComController::instance();
    if (!omni)
        return;
    // The record of a device that was of another type for a while is gone: its first report as an
    // Omni device again makes it anew
    const bool listed = m_omniRegistered && (!dev || dev->deviceType() != 1 || omni->findOmniDev(id));
    if (!listed) {
        m_omniRegistered = true;
        omni->OmniDevAdd(number, width, height, id, on);
    } else {
        omni->OmniDevUpdate(number, width, height, id, on);
    }
}
