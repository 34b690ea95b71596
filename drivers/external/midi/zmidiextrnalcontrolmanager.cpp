#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"

#include <QDebug>
#include <QScopedValueRollback>
#include <QTimer>
#include <cmath>

#include "platform/zconfig/zconfiger.h"
#include "drivers/external/zexternalcontroldatas.h"
#include "drivers/external/midi/zmidiout.h"
#include "base/core/zmsgengine.h"
#include "base/core/zorvanecategory.h"
#include "base/core/zmessageids.h"
#include "model/project/document/zprojectmanager.h"

namespace zmidiextrnalcontrolmanager {

Channel_Midi keyOfMessage(const QByteArray &message)
{
    const int status = quint8(message.at(0));
    Channel_Midi key;
    key.type = (status & 0xF0) == 0xB0 ? 1 : 0;
    key.chn = (status & 0x0F) + 1;
    key.key = quint8(message.at(1));
    return key;
}

} // namespace zmidiextrnalcontrolmanager

using namespace zmidiextrnalcontrolmanager;

ZMidiExtrnalControlManager::ZMidiExtrnalControlManager()
{
    autoRelease = true;
    const QList<QPair<int, int>> bound{{0, 3}};
    addDefault(ECID_GlobalPlay, 2, 0, true, 100, {{0, 3}, {6, 95}, {7, 127}});
    addDefault(ECID_GlobalStop, 1, 0, true, 100, {{8, 3}, {9, 95}});
    addDefault(ECID_GlobalVolume, 0, 1, false, 100, bound);
    addDefault(ECID_GlobalMute, 2, 1, false, 100, {{11, 3}, {10, 95}});
    addDefault(ECID_FileTraverse, 1, 0, false, 100, bound);
    addDefault(ECID_CurrentFilePlay, 2, 0, false, 100, bound);
    addDefault(ECID_PVWtoPGM, 1, 0, false, 100, {{0, 95}});
    addDefault(ECID_CanvasSwitch, 1, 0, false, 100, {{13, 113}, {14, 114}});
    addDefault(ECID_CallRed, 1, 0, true, 100, bound);
    addDefault(ECID_CallGreen, 1, 0, true, 100, bound);
    addDefault(ECID_CallYellow, 1, 0, true, 100, bound);
    addDefault(ECID_Update, 1, 0, false, 100, {{0, 96}});
    addDefault(ECID_GlobalLock, 2, 0, false, 100, {{16, 95}, {15, 96}});
    addDefault(ECID_Black, 2, 1, false, 100, {{18, 95}, {17, 96}});
    addDefault(ECID_StrobeFrequency, 0, 0, true, 100, bound);
    addDefault(ECID_StrobeSwitch, 2, 0, true, 100, bound);
    addDefault(ECID_AutoScaleFrequency, 0, 0, true, 50, bound);
    addDefault(ECID_AutoScaleSwitch, 2, 0, true, 100, bound);
    addDefault(ECID_AutoMoveSwitch, 2, 0, true, 100, bound);
    addDefault(ECID_AutoMoveFrequency, 0, 0, true, 50, bound);
    addDefault(ECID_PreGroup, 2, 0, false, 100, bound);
    addDefault(ECID_NextGroup, 2, 0, false, 100, bound);
    addDefault(ECID_PrePlan, 2, 0, true, 100, bound);
    addDefault(ECID_NextPlan, 2, 0, true, 100, bound);
    buildStatusNames();
    qRegisterMetaType<Channel_Midi>("Channel_Midi");
    for (int id = ECID_Plan1; id <= ECID_Plan32; ++id)
        addDefault(ExternalControlID(id), 1, 0, true, 100, {{1, 3}, {2, 12}, {3, 45}, {4, 15}, {5, 2}});
    buildColorTables();
    m_studyTimer = new QTimer(this);
    m_studyTimer->setSingleShot(true);
    connect(m_studyTimer, &QTimer::timeout, this, [this] {
        const QVariant held = m_studyTimer->property("chno");
        emit channelStudy(held.canConvert<Channel_Midi>() ? held.value<Channel_Midi>() : Channel_Midi());
    });
    ZMidiOut *out = ZMidiOut::instance();
    connect(out, &ZMidiOut::deviceOpended, this, &ZMidiExtrnalControlManager::onMidiOutDeviceOpened);
    connect(out, &ZMidiOut::deviceChanged, this, &ZMidiExtrnalControlManager::onMidiOutDeviceChanged);
    for (int id : {ZMsg::ProjectOpened, ZMsg::ProjectClosed, ZMsg::ProgramCalled, ZMsg::ItemCreated,
                   ZMsg::ItemDetached, ZMsg::NodeAdded, ZMsg::StagePlayState, ZMsg::StagesOpened,
                   ZMsg::MuteChanged, ZMsg::BlackSwitchEnd, ZMsg::LockChanged, ZMsg::PreplanGroupRow})
        ZMsgEngine::instance()->subscribe(this, id);
}

ZMidiExtrnalControlManager::~ZMidiExtrnalControlManager() = default;

void ZMidiExtrnalControlManager::addDefault(ExternalControlID id, int action, int mode, bool modeSelect, int range,
                                            const QList<QPair<int, int>> &colours)
{
    st_MidiInvokeConfStru conf;
    conf.action = action;
    conf.mode = mode;
    conf.modeSelect = modeSelect;
    conf.range = range;
    conf.statusClr.clear();
    for (const auto &colour : colours)
        conf.statusClr.insert(colour.first, {colour.second, 0});
    m_table.insert(id, conf);
    m_order.append(id);
}

void ZMidiExtrnalControlManager::onControlInput(const QByteArray &message)
{
    if (message.size() != 3)
        return;
    if (!studying)
        onChannelInvoke(message);
    else if (studyAccepting)
        studyStep(message);
}

bool ZMidiExtrnalControlManager::onChannelInvoke(const QByteArray &message)
{
    if (!ZProjectManager::instance()->isProjectOpen())
        return false;
    if (message.size() != 3)
        return true;
    const int status = quint8(message.at(0)) & 0xF0;
    const bool controlChange = status == 0xB0;
    // A note-on of velocity 0 is a release: toggles would fire twice otherwise
    const bool noteOn = status == 0x90 && quint8(message.at(2)) != 0;
    const Channel_Midi key = keyOfMessage(message);
    const QList<ExternalControlID> ids = invokeIdsOf(key);
    if (ids.isEmpty())
        return true;
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RT_Locked")) && !ids.contains(ECID_GlobalLock))
        return true;
    // An action that waits in a dialog (the unlock password) starts no second one
    if (m_running)
        return true;
    QScopedValueRollback<bool> running(m_running, true);
    const bool realMode = config->getConfigBool(QStringLiteral("RealMode"));
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    for (ExternalControlID id : ids) {
        const st_MidiInvokeConfStru entry = invokeConf(id);
        if (!entry.lock && !controlChange && !noteOn)
            continue;
        if ((entry.mode == 1 && !realMode) || (entry.mode == 2 && realMode))
            continue;
        int out = 0;
        const bool ok = controlChange ? valueFromCC(id, quint8(message.at(2)), out) : valueFromNote(id, noteOn, out);
        if (!ok)
            continue;
        if (const ExternalControlExecutor run = catalogue->executor(id))
            run(id, out);
    }
    return true;
}

bool ZMidiExtrnalControlManager::valueFromNote(ExternalControlID id, bool pressed, int &out) const
{
    const st_MidiInvokeConfStru entry = invokeConf(id);
    const ExternalControlStateGetter state = ZExternalControlDatas::instance()->stateGetter(id);
    if (!state)
        return false;
    const int lo = int(std::trunc(double(entry.lValue) * entry.range / 100.0));
    const int hi = int(std::trunc(double(entry.rValue) * entry.range / 100.0));
    switch (entry.action) {
    case 0: out = state(id) == hi ? lo : hi; return true;
    case 2:
        if (entry.lock)
            out = (entry.inverted ? !pressed : pressed) ? 1 : 0;
        else
            out = state(id) == 0 ? 1 : 0;
        return true;
    case 1: return true;
    default: return false;
    }
}

bool ZMidiExtrnalControlManager::valueFromCC(ExternalControlID id, quint8 value, int &out)
{
    const st_MidiInvokeConfStru entry = invokeConf(id);
    const ExternalControlStateGetter state = ZExternalControlDatas::instance()->stateGetter(id);
    if (!state || entry.action != 0)
        return false;
    const int lo = int(std::trunc(double(entry.lValue) * entry.range / 100.0));
    const int hi = int(std::trunc(double(entry.rValue) * entry.range / 100.0));
    switch (entry.valType) {
    case 1: out = int(std::trunc((hi - lo) * (value / 127.0) + lo)); return true;
    case 0: {
        const auto last = m_lastCCValues.find(id);
        if (last == m_lastCCValues.end()) {
            m_lastCCValues.insert(id, value);
            return false;
        }
        const int target = state(id) + int(value) - int(last.value());
        out = target < lo ? lo : qMin(target, hi);
        last.value() = value;
        return true;
    }
    default: return false;
    }
}

bool ZMidiExtrnalControlManager::onChannelStudy(const QByteArray &message)
{
    if (!(studying && !studyAccepting) && message.size() == 3)
        studyStep(message);
    return false;
}

void ZMidiExtrnalControlManager::studyStep(const QByteArray &message)
{
    m_studyTimer->stop();
    if ((quint8(message.at(0)) & 0xF0) == 0x80)
        return;
    m_studyTimer->setProperty("chno", QVariant::fromValue(keyOfMessage(message)));
    m_studyTimer->start(40);
}

st_MidiInvokeConfStru ZMidiExtrnalControlManager::invokeConf(ExternalControlID id) const
{
    return m_table.value(id);
}

void ZMidiExtrnalControlManager::setInvokeConf(ExternalControlID id, const st_MidiInvokeConfStru &conf)
{
    if (!isCatalogueAction(id)) {
        qCDebug(zorvaneCategory) << "ZMidiExtrnalControlManager::setInvokeConf -> invail invoke type:" << int(id);
        return;
    }
    const st_MidiInvokeConfStru old = invokeConf(id);
    if (!m_table.contains(id))
        m_order.append(id);
    m_table.insert(id, conf);
    if (old.chno.chn != -1)
        releaseStatus(id, old);
    if (conf.chno.chn != -1)
        updateStatus(id, conf);
}

QList<ExternalControlID> ZMidiExtrnalControlManager::invokeIdsOf(const Channel_Midi &key) const
{
    QList<ExternalControlID> ids;
    for (int id : m_order) {
        if (m_table.value(id).chno.matches(key))
            ids.append(ExternalControlID(id));
    }
    return ids;
}

ExternalControlID ZMidiExtrnalControlManager::invokeIdOf(const Channel_Midi &key) const
{
    const QList<ExternalControlID> ids = invokeIdsOf(key);
    return ids.isEmpty() ? ECID_None : ids.first();
}

bool ZMidiExtrnalControlManager::isChannelUsedByGroup(int group, ExternalControlID id, const Channel_Midi &key) const
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    for (int other : m_order) {
        if (other != id && m_table.value(other).chno.matches(key)
            && catalogue->groupOf(ExternalControlID(other)) == group)
            return true;
    }
    return false;
}

bool ZMidiExtrnalControlManager::isChannelOccupied(ExternalControlID id, const Channel_Midi &key) const
{
    if (!m_table.contains(id))
        return true;
    if (ZExternalControlDatas::instance()->groupOf(id) == 1)
        return isChannelUsedByGroup(0, id, key) || isChannelUsedByGroup(2, id, key);
    return isChannelUsedByGroup(0, id, key) || isChannelUsedByGroup(1, id, key) || isChannelUsedByGroup(2, id, key);
}

QString ZMidiExtrnalControlManager::channelText(const Channel_Midi &key)
{
    if (key.chn == -1)
        return QString();
    const QString prefix = key.chn == 0 ? QStringLiteral("omni/") : QStringLiteral("%1/").arg(key.chn);
    return prefix + (key.type == 1 ? ccText(key.key) : noteText(key.key));
}

QString ZMidiExtrnalControlManager::ccText(int number)
{
    return QStringLiteral("CC%1").arg(number);
}

QString ZMidiExtrnalControlManager::noteText(int key)
{
    static const char *const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int index = ((key % 12) + 12) % 12;
    return QString::fromLatin1(names[index]) + QString::number(key / 12 - 5);
}

QString ZMidiExtrnalControlManager::bindingName(const Channel_Midi &key) const
{
    return ZExternalControlDatas::instance()->bindingDisplayName(invokeIdOf(key));
}
