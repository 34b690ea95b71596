#include "drivers/external/dmx/zdmxmanager.h"

#include <QDebug>
#include <QScopedValueRollback>
#include <QTimer>
#include <cmath>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "drivers/external/zexternalcontroldatas.h"
#include "drivers/external/zexternalcontrolfiles.h"
#include "base/core/zorvanecategory.h"
#include "model/project/document/zprojectmanager.h"

ZDmxManager::ZDmxManager()
{
    autoRelease = true;
    // Defaults: action, mode, modeSelect, range of the fixed actions
    const struct
    {
        ExternalControlID id;
        int action;
        int mode;
        bool modeSelect;
        int range;
    } fixed[] = {
        {ECID_GlobalPlay, 2, 0, true, 100},        {ECID_GlobalStop, 1, 0, true, 100},
        {ECID_GlobalVolume, 0, 1, false, 100},     {ECID_GlobalMute, 2, 1, false, 100},
        {ECID_FileTraverse, 1, 0, false, 100},     {ECID_CurrentFilePlay, 2, 0, false, 100},
        {ECID_PVWtoPGM, 1, 0, false, 100},         {ECID_CanvasSwitch, 1, 0, false, 100},
        {ECID_CallRed, 1, 0, true, 100},           {ECID_CallGreen, 1, 0, true, 100},
        {ECID_CallYellow, 1, 0, true, 100},        {ECID_Update, 1, 0, false, 100},
        {ECID_GlobalLock, 2, 0, false, 100},       {ECID_Black, 2, 1, false, 100},
        {ECID_StrobeFrequency, 0, 0, true, 100},   {ECID_StrobeSwitch, 2, 0, true, 100},
        {ECID_AutoScaleFrequency, 0, 0, true, 50}, {ECID_AutoScaleSwitch, 2, 0, true, 100},
        {ECID_AutoMoveSwitch, 2, 0, true, 100},    {ECID_AutoMoveFrequency, 0, 0, true, 50},
        {ECID_PreGroup, 2, 0, false, 100},         {ECID_NextGroup, 2, 0, false, 100},
        {ECID_PrePlan, 2, 0, true, 100},           {ECID_NextPlan, 2, 0, true, 100},
    };
    for (const auto &entry : fixed) {
        m_table.insert(entry.id, {-1, entry.action, entry.mode, entry.modeSelect, entry.range});
        m_order.append(entry.id);
    }
    for (int id = ECID_Plan1; id <= ECID_Plan32; ++id) {
        m_table.insert(id, {-1, 1, 0, true, 100});
        m_order.append(id);
    }
    rebuildIndex();
    m_studyTimer = new QTimer(this);
    m_studyTimer->setSingleShot(true);
    connect(m_studyTimer, &QTimer::timeout, this,
            [this] { emit channelStudy(m_studyTimer->property("chno").toInt()); });
}

ZDmxManager::~ZDmxManager() = default;

void ZDmxManager::onControlInput(const QByteArray &data)
{
    if (data.size() != 512)
        return;
    const char *bytes = data.constData();
    // The same answers onChannelValueChanged gives, asked once per frame: without a project the
    // frame ends at its first change, an unbound channel runs nothing
    const bool projectOpen = ZProjectManager::instance()->isProjectOpen();
    for (int ch = 0; ch < 512; ++ch) {
        const quint8 value = quint8(bytes[ch]);
        const qint16 last = m_lastValues.at(ch);
        // The first frame only records the channels
        if (last < 0) {
            m_lastValues[ch] = value;
            continue;
        }
        if (value == last)
            continue;
        const quint8 previous = quint8(last);
        m_lastValues[ch] = value;
        if (m_studying) {
            if (m_studyAccepting)
                restartStudy(ch);
            return;
        }
        if (!projectOpen)
            return;
        if (m_channelIds.at(ch).isEmpty())
            continue;
        if (!onChannelValueChanged(ch, char(value), char(previous)))
            return;
    }
}

bool ZDmxManager::onChannelValueChanged(int chno, char val, char lastVal)
{
    if (!ZProjectManager::instance()->isProjectOpen())
        return false;
    const QList<ExternalControlID> ids = invokeIdsOf(chno);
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
    const int value = quint8(val);
    const int previous = quint8(lastVal);
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    for (ExternalControlID id : ids) {
        const st_DmxInvokeConfStru entry = invokeConf(id);
        if ((entry.mode == 1 && !realMode) || (entry.mode == 2 && realMode))
            continue;
        const ExternalControlExecutor run = catalogue->executor(id);
        if (!run)
            continue;
        switch (entry.action) {
        case 0: run(id, int(std::trunc(double(entry.range) * value / 255.0))); break;
        case 1:
            if (previous == 0 && value != 0)
                run(id, int(qint8(val)));
            break;
        case 2:
            if (previous == 0 && value != 0)
                run(id, 0);
            else if (previous != 0 && value == 0)
                run(id, 1);
            break;
        default: break;
        }
    }
    return true;
}

bool ZDmxManager::onChannelStudy(int chno)
{
    if (!(m_studying && !m_studyAccepting))
        restartStudy(chno);
    return false;
}

void ZDmxManager::restartStudy(int chno)
{
    m_studyTimer->stop();
    m_studyTimer->setProperty("chno", chno);
    m_studyTimer->start(40);
}

st_DmxInvokeConfStru ZDmxManager::invokeConf(ExternalControlID id) const
{
    return m_table.value(id);
}

void ZDmxManager::setInvokeConf(ExternalControlID id, const st_DmxInvokeConfStru &conf)
{
    if (!isCatalogueAction(id)) {
        qCDebug(zorvaneCategory) << "ZDmxManager::setInvokeConf -> invail invoke id:" << int(id);
        return;
    }
    if (!m_table.contains(id))
        m_order.append(id);
    m_table.insert(id, conf);
    rebuildIndex();
}

void ZDmxManager::clearInvokeConf(ExternalControlID id)
{
    if (!isCatalogueAction(id)) {
        qCDebug(zorvaneCategory) << "ZDmxManager::clearInvokeConf -> invail invoke id:" << int(id);
        return;
    }
    if (!m_table.contains(id))
        m_order.append(id);
    m_table[id].chno = -1;
    rebuildIndex();
}

void ZDmxManager::rebuildIndex()
{
    m_channelIds = QVector<QList<ExternalControlID>>(512);
    for (int id : m_order) {
        const int chno = m_table.value(id).chno;
        if (chno >= 0 && chno < 512)
            m_channelIds[chno].append(ExternalControlID(id));
    }
}

QList<ExternalControlID> ZDmxManager::invokeIdsOf(int chno) const
{
    if (chno >= 0 && chno < m_channelIds.size())
        return m_channelIds.at(chno);
    QList<ExternalControlID> ids;
    for (int id : m_order) {
        if (m_table.value(id).chno == chno)
            ids.append(ExternalControlID(id));
    }
    return ids;
}

ExternalControlID ZDmxManager::invokeIdOf(int chno) const
{
    const QList<ExternalControlID> ids = invokeIdsOf(chno);
    return ids.isEmpty() ? ECID_None : ids.first();
}

bool ZDmxManager::isChannelUsedByGroup(int group, ExternalControlID id, int chno) const
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    for (int other : m_order) {
        if (other != id && m_table.value(other).chno == chno && catalogue->groupOf(ExternalControlID(other)) == group)
            return true;
    }
    return false;
}

bool ZDmxManager::isChannelOccupied(ExternalControlID id, int chno) const
{
    if (!m_table.contains(id))
        return true;
    const bool effect = ZExternalControlDatas::instance()->groupOf(id) == 1;
    return isChannelUsedByGroup(0, id, chno) || (!effect && isChannelUsedByGroup(1, id, chno))
        || isChannelUsedByGroup(2, id, chno);
}

QString ZDmxManager::channelText(int chno)
{
    if (chno < 0 || chno >= 512)
        return QString();
    return QStringLiteral("Ch%1").arg(chno + 1);
}

QString ZDmxManager::bindingName(int chno) const
{
    return ZExternalControlDatas::instance()->bindingDisplayName(invokeIdOf(chno));
}

QString ZDmxManager::configPath(const QString &path)
{
    return externalConfigPath(path, QStringLiteral("/ExternalControlConf_DMX"));
}

void ZDmxManager::loadConfig(const QString &path)
{
    ZDataPack pack;
    if (readExternalConfigFile(configPath(path), &pack))
        readConfigPack(pack);
}

bool ZDmxManager::saveConfig(const QString &path)
{
    ZDataPack pack;
    writeConfigPack(pack);
    return writeExternalConfigFile(configPath(path), pack);
}

void ZDmxManager::writeConfigPack(ZDataPack &pack) const
{
    pack = externalConfigRoot(QStringLiteral("Dmx"), QStringLiteral("1.1"));
    for (int id : m_order) {
        const st_DmxInvokeConfStru &entry = m_table[id];
        ZDataPack item = appendExternalConfigItem(pack, id);
        item.setValue(QStringLiteral("chno"), entry.chno);
        item.setValue(QStringLiteral("action"), entry.action);
        item.setValue(QStringLiteral("mode"), entry.mode);
        item.setValue(QStringLiteral("modeSelect"), entry.modeSelect);
        item.setValue(QStringLiteral("range"), entry.range);
    }
}

void ZDmxManager::readConfigPack(const ZDataPack &pack)
{
    if (!isExternalConfigRoot(pack, QStringLiteral("Dmx"), QStringLiteral("1.1")))
        return;
    for (const ZDataPack &item : pack.children()) {
        if (item.name() != QLatin1String("cfgItem"))
            continue;
        bool ok = false;
        const int id = item.value(QStringLiteral("invokeID")).toInt(&ok);
        if (!ok || !m_table.contains(id))
            continue;
        const int chno = item.value(QStringLiteral("chno")).toInt(&ok);
        if (!ok || chno < 0 || chno > 511)
            continue;
        m_table.insert(id, {chno, item.value(QStringLiteral("action")).toInt(), item.value(QStringLiteral("mode")).toInt(),
                            item.value(QStringLiteral("modeSelect")).toBool(),
                            item.value(QStringLiteral("range")).toInt()});
    }
    rebuildIndex();
}
