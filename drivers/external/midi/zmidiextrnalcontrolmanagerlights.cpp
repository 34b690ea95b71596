// The pad lights of the MIDI mapping manager: statuses, colour tables, light messages.

#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"

#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "drivers/external/midi/zmidiout.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/core/zuitables.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zmidilights {

bool setting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

QByteArray shortMessage(int status, int data1, int data2)
{
    QByteArray message(3, '\0');
    message[0] = char(status);
    message[1] = char(data1);
    message[2] = char(data2);
    return message;
}

bool isAlive(ZSafeObject *object)
{
    return object && ZSafeObjectRegistry::instance()->isAlive(object);
}

} // namespace zmidilights

using namespace zmidilights;

void ZMidiExtrnalControlManager::buildStatusNames()
{
    m_statusNames = {{0, tr("绑定")},   {1, tr("未使用")},   {2, tr("实时中")},   {3, tr("预编中")},
                     {4, tr("实时&预编")}, {5, tr("已使用")},   {6, tr("播放")},    {7, tr("暂停")},
                     {8, tr("未停止")},  {9, tr("停止")},    {10, tr("静音")},   {11, tr("未静音")},
                     {12, tr("全局音量")}, {13, tr("实时")},    {14, tr("预编")},   {15, tr("已锁定")},
                     {16, tr("未锁定")}, {17, tr("已黑屏")}, {18, tr("未黑屏")}};
}

void ZMidiExtrnalControlManager::buildColorTables()
{
    QStringList other;
    for (int i = 0; i < 128; ++i)
        other.append(QStringLiteral("#242425"));
    m_colorTables = {{0, QStringLiteral("APC40 mkII"), g_MidiPadPalette}, {1, tr("其他"), other}};
}

QString ZMidiExtrnalControlManager::colorOf(int type, int index) const
{
    for (const MidiColorTable &table : m_colorTables) {
        if (table.type == type)
            return index >= 0 && index < 128 ? table.colors.value(index) : QString();
    }
    return QString();
}

QString ZMidiExtrnalControlManager::colorTableName(int type) const
{
    if (type == 0)
        return QStringLiteral("APC40 mkII");
    return type == 1 ? tr("其他") : QString();
}

ZStageItem *ZMidiExtrnalControlManager::stageOfMode(int mode)
{
    ZStageManager *stages = ZStageManager::instance();
    if (!stages)
        return nullptr;
    switch (mode) {
    case 0: return stages->currentStage();
    case 1: return stages->findStage(ZStageIds::OutputStage);
    case 2: return stages->findStage(ZStageIds::PreeditStage);
    default: return nullptr;
    }
}

ZPrePlanMediaItem *ZMidiExtrnalControlManager::lastPreplanOfSide(bool real)
{
    ZMediaManager *media = ZMediaManager::instance();
    if (!media)
        return nullptr;
    ZPrePlanMediaItem *first = real ? media->nextRealPrePlan() : media->nextPreeditPrePlan();
    return first ? first : (real ? media->currentRealPrePlan() : media->currentPreeditPrePlan());
}

int ZMidiExtrnalControlManager::preplanStatus(ExternalControlID id) const
{
    const int index = int(id) - ECID_Plan1;
    if (index < 0 || index > 31)
        return -1;
    ZMediaGroup *group = ZMediaManager::instance() ? ZMediaManager::instance()->currentGroup() : nullptr;
    if (!isAlive(group))
        return -1;
    if (index >= group->childCount())
        return 1;
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(group->children().at(index));
    if (!isAlive(preplan))
        return -1;
    const bool real = preplan == lastPreplanOfSide(true);
    const bool preedit = preplan == lastPreplanOfSide(false);
    if (real)
        return preedit ? 4 : 2;
    if (preedit)
        return 3;
    return m_usedPreplans.contains(preplan->guid()) ? 5 : 1;
}

int ZMidiExtrnalControlManager::currentStatus(ExternalControlID id, const st_MidiInvokeConfStru &conf) const
{
    ZStageItem *stage = nullptr;
    if (id == ECID_GlobalPlay || id == ECID_GlobalStop || id == ECID_CanvasSwitch) {
        stage = stageOfMode(conf.mode);
        if (!isAlive(stage))
            stage = nullptr;
    }
    switch (id) {
    case ECID_GlobalPlay:
        if (!stage)
            return 0;
        return stage->playState() == 0 ? 6 : (stage->playState() == 1 ? 7 : 0);
    case ECID_GlobalStop: return !stage || stage->playState() == 2 ? 9 : 8;
    case ECID_GlobalMute: return setting("Mute") ? 10 : 11;
    case ECID_CanvasSwitch: return !stage || isRealStageObject(stage) ? 13 : 14;
    case ECID_GlobalLock: return setting("RT_Locked") ? 15 : 16;
    case ECID_Black: return setting("RT_BlackOutput") ? 17 : 18;
    default: return id >= ECID_Plan1 && id <= ECID_Plan32 ? preplanStatus(id) : 0;
    }
}

bool ZMidiExtrnalControlManager::isLightBinding(const st_MidiInvokeConfStru &conf)
{
    return conf.chno.chn != -1 && conf.chno.type != 1 && conf.action != -1;
}

void ZMidiExtrnalControlManager::updateStatus(ExternalControlID id, const st_MidiInvokeConfStru &conf)
{
    if (conf.chno.type == 1)
        return;
    const int status = currentStatus(id, conf);
    m_lastStatus.insert(id, status);
    const auto colour = conf.statusClr.constFind(status);
    // A status without colour switches the pad off
    sendLight(conf.chno, colour == conf.statusClr.cend() ? 0 : colour.value().first);
}

void ZMidiExtrnalControlManager::releaseStatus(ExternalControlID id, const st_MidiInvokeConfStru &conf)
{
    m_lastStatus.remove(id);
    clearLight(conf.chno);
}

QHash<int, int> ZMidiExtrnalControlManager::initialStatuses() const
{
    QHash<int, int> statuses;
    for (int id : m_order) {
        if (!isLightBinding(m_table.value(id)))
            continue;
        int status = 0;
        switch (id) {
        case ECID_GlobalStop: status = 8; break;
        case ECID_GlobalMute: status = 11; break;
        case ECID_CanvasSwitch: status = 13; break;
        case ECID_GlobalLock: status = 16; break;
        case ECID_Black: status = 18; break;
        default: status = id >= ECID_Plan1 && id <= ECID_Plan32 ? 1 : 0; break;
        }
        statuses.insert(id, status);
    }
    return statuses;
}

void ZMidiExtrnalControlManager::resetStatuses()
{
    m_usedPreplans.clear();
    m_lastStatus = initialStatuses();
}

QHash<int, int> ZMidiExtrnalControlManager::preplanStatuses() const
{
    QHash<int, int> statuses;
    for (int id = ECID_Plan1; id <= ECID_Plan32; ++id) {
        if (isLightBinding(m_table.value(id)))
            statuses.insert(id, preplanStatus(ExternalControlID(id)));
    }
    return statuses;
}

void ZMidiExtrnalControlManager::refreshLights()
{
    for (int id : m_order) {
        const auto status = m_lastStatus.constFind(id);
        const st_MidiInvokeConfStru conf = m_table.value(id);
        if (status == m_lastStatus.cend() || !isLightBinding(conf))
            continue;
        const auto colour = conf.statusClr.constFind(status.value());
        if (colour != conf.statusClr.cend())
            sendLight(conf.chno, colour.value().first);
    }
}

void ZMidiExtrnalControlManager::sendLight(const Channel_Midi &key, int colour)
{
    if (key.chn == -1 || unsigned(colour) > 127)
        return;
    ZMidiOut *out = ZMidiOut::instance();
    if (key.chn == 0) {
        for (int status = 0x9F; status >= 0x90; --status)
            out->sendNoteMessage(shortMessage(status, key.key, colour));
        return;
    }
    out->sendNoteMessage(shortMessage(0x90 | (key.chn - 1), key.key, colour));
}

void ZMidiExtrnalControlManager::clearLight(const Channel_Midi &key)
{
    if (key.chn == -1)
        return;
    ZMidiOut *out = ZMidiOut::instance();
    if (key.chn == 0) {
        for (int status = 0x8F; status >= 0x80; --status)
            out->sendNoteMessage(shortMessage(status, key.key, 0));
        return;
    }
    out->sendNoteMessage(shortMessage(0x80 | (key.chn - 1), key.key, 0));
}

void ZMidiExtrnalControlManager::initControllers()
{
    static const char modeSelect[] = {'\xF0', '\x47', '\x01', '\x29', '\x60', '\x00',
                                      '\x04', '\x42', '\x00', '\x00', '\x00', '\xF7'};
    ZMidiOut *out = ZMidiOut::instance();
    const QMap<QString, QString> ports = out->devices();
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        if (it.value() == QLatin1String("APC40 mkII"))
            out->sendMessage(it.key(), QByteArray(modeSelect, int(sizeof modeSelect)));
    }
}

void ZMidiExtrnalControlManager::onMidiOutDeviceChanged(ECD_Type type)
{
    if (type != ECD_MidiOut)
        return;
    initControllers();
    refreshLights();
}

void ZMidiExtrnalControlManager::onMidiOutDeviceOpened(ECD_Type type, ECD_ID id)
{
    if (type != ECD_MidiOut || ZMidiOut::instance()->isLoopback(id))
        return;
    initControllers();
    refreshLights();
}

void ZMidiExtrnalControlManager::applyStatuses(const QHash<int, int> &statuses)
{
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it) {
        const st_MidiInvokeConfStru conf = invokeConf(ExternalControlID(it.key()));
        const auto colour = conf.statusClr.constFind(it.value());
        if (!isLightBinding(conf) || colour == conf.statusClr.cend())
            continue;
        if (m_lastStatus.value(it.key(), 0) == it.value())
            continue;
        m_lastStatus.insert(it.key(), it.value());
        sendLight(conf.chno, colour.value().first);
    }
}

void ZMidiExtrnalControlManager::customEvent(QEvent *event)
{
    QHash<int, int> statuses;
    const int messageId = int(event->type());
    switch (messageId) {
    case ZMsg::MuteChanged: statuses.insert(ECID_GlobalMute, setting("Mute") ? 10 : 11); break;
    case ZMsg::LockChanged: statuses.insert(ECID_GlobalLock, setting("RT_Locked") ? 15 : 16); break;
    case ZMsg::ProjectOpened:
        m_projectOpen = true;
        statuses = preplanStatuses();
        break;
    case ZMsg::ProjectClosed:
        m_usedPreplans.clear();
        m_projectOpen = false;
        statuses = initialStatuses();
        break;
    case ZMsg::ProgramCalled: {
        if (!m_projectOpen)
            break;
        ZPrePlanMediaItem *preplan = lastPreplanOfSide(setting("RealMode"));
        if (isAlive(preplan) && preplan->listIndex() >= 1 && preplan->listIndex() <= 32) {
            m_usedPreplans.insert(preplan->guid());
            statuses = preplanStatuses();
        }
        break;
    }
    case ZMsg::ItemCreated:
    case ZMsg::ItemDetached: {
        // The media item rides as a data pointer; only a live pre-plan counts
        ZMediaItemBase *item = messageId == ZMsg::ItemCreated ? zmsg::read<ZMsg::ItemCreated>(event)
                                                              : zmsg::read<ZMsg::ItemDetached>(event);
        if (m_projectOpen && isAlive(item) && dynamic_cast<ZPrePlanMediaItem *>(item))
            statuses = preplanStatuses();
        break;
    }
    case ZMsg::NodeAdded: {
        // A node gone before its news arrives is not read
        ZMediaNode *node = zmsg::read<ZMsg::NodeAdded>(event);
        if (m_projectOpen && isAlive(node) && dynamic_cast<ZPrePlanMediaItem *>(node))
            statuses = preplanStatuses();
        break;
    }
    case ZMsg::PreplanGroupRow: {
        const int row = zmsg::read<ZMsg::PreplanGroupRow>(event).value_or(-1);
        ZMediaManager *media = ZMediaManager::instance();
        ZMediaGroup *library = media ? media->topGroup(ZMediaManager::PrePlanGroupType) : nullptr;
        if (library && row >= 0 && row < library->childCount())
            statuses = preplanStatuses();
        break;
    }
    case ZMsg::StagesOpened: {
        // Also sent while the stage manager goes at shutdown
        ZStageItem *stage = stageOfMode(0);
        if (isAlive(stage))
            statuses.insert(ECID_CanvasSwitch, isRealStageObject(stage) ? 13 : 14);
        break;
    }
    case ZMsg::BlackSwitchEnd:
        if (const auto black = zmsg::read<ZMsg::BlackSwitchEnd>(event))
            statuses.insert(ECID_Black, *black ? 17 : 18);
        break;
    case ZMsg::StagePlayState: {
        // Play and stop pads follow only the stage their binding names
        const auto played = zmsg::read<ZMsg::StagePlayState>(event);
        if (!played)
            break;
        // The stage by its GUID: a queued message may outlive the stage that sent it
        const QString senderGuid = zmsg::senderGuidOf<ZMsg::StagePlayState>(event);
        ZSafeObject *sender = senderGuid.isEmpty() ? nullptr : ZSafeObjectRegistry::instance()->find(senderGuid);
        auto *stage = dynamic_cast<ZStageItem *>(sender);
        if (!stage && !senderGuid.isEmpty())
            break;
        const int state = *played;
        if (state < 0 || state > 2)
            break;
        for (ExternalControlID id : {ECID_GlobalPlay, ECID_GlobalStop}) {
            if (stage && stage != stageOfMode(invokeConf(id).mode))
                continue;
            if (id == ECID_GlobalStop)
                statuses.insert(id, state == 2 ? 9 : 8);
            else
                statuses.insert(id, state == 0 ? 6 : (state == 1 ? 7 : 0));
        }
        break;
    }
    default: break;
    }
    applyStatuses(statuses);
}
