#include "model/project/timecode/ztimecodemanager.h"

#include <QDebug>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <map>

#include "model/project/timecode/itimecodepanel.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zprogramitem.h"

ITimeCodePanel::~ITimeCodePanel() = default;

ITimeCodePanel *ZTimeCodeManager::panel() const
{
    if (m_panelIsObject && !m_panelObject)
        return nullptr;
    return m_panel;
}

void ZTimeCodeManager::setTimecodeWidget(ITimeCodePanel *panel)
{
    m_panel = panel;
    m_panelObject = dynamic_cast<QObject *>(panel);
    m_panelIsObject = m_panelObject != nullptr;
}

ZTimeCodeManager::ZTimeCodeManager()
{
    autoRelease = true;
    m_seekTimer.setSingleShot(true);
    m_seekTimer.setInterval(ChaseSettleMs);
    connect(&m_seekTimer, &QTimer::timeout, this, &ZTimeCodeManager::onSeekTimer);
    m_textTimer.setInterval(TextIntervalMs);
    connect(&m_textTimer, &QTimer::timeout, this, &ZTimeCodeManager::onTextTimer);
}

void ZTimeCodeManager::addTimeCodePreplansOrder(const TimeCodePreplansOrder__ &order)
{
    m_orders.append(order);
    if (ITimeCodePanel *shown = panel())
        shown->addToolBoxItem(order);
}

void ZTimeCodeManager::removeTimeCodePreplansOrder(int index)
{
    if (index < 0 || index >= m_orders.size()) {
        qDebug() << "ZTimeCodeManager::removeTimeCodePreplansOrder -> invalid index :" << index;
        return;
    }
    m_orders.removeAt(index);
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
}

void ZTimeCodeManager::setTimeCodePreplansOrder(int index, const TimeCodePreplansOrder__ &order)
{
    if (index < 0 || index >= m_orders.size()) {
        qDebug() << "ZTimeCodeManager::setTimeCodePreplansOrder -> invalid index :" << index;
        return;
    }
    TimeCodePreplansOrder__ &stored = m_orders[index];
    stored.name = order.name;
    stored.guid = order.guid;
    stored.preplans = order.preplans;
}

void ZTimeCodeManager::changeCurrentTimeCodePreplan(const QString &resourceId)
{
    if (m_current < 0 || m_current >= m_orders.size())
        return;
    const QList<TimeCodePreplan__> &entries = m_orders.at(m_current).preplans;
    for (int row = 0; row < entries.size(); ++row) {
        if (entries.at(row).resourceId != resourceId)
            continue;
        emit currentTimeCodePreplanChanged(m_current, row);
        if (dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(resourceId))) {
            m_preplanGuid = resourceId;
            m_programs.clear();
            if (ZStageItem *stage = StageManagerGetter()->currentStage()) {
                for (ZProgramItem *program : stage->programList())
                    m_programs.append(program);
            }
        }
        return;
    }
}

ZPrePlanMediaItem *ZTimeCodeManager::currentPreplan() const
{
    // Looked up by its GUID: a deleted pre-plan is gone from the registry
    return m_preplanGuid.isEmpty() ? nullptr
                                   : dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(m_preplanGuid));
}

QList<ZProgramItem *> ZTimeCodeManager::currentStagePrograms() const
{
    QList<ZProgramItem *> programs;
    for (const QPointer<ZProgramItem> &program : m_programs) {
        if (program)
            programs.append(program.data());
    }
    return programs;
}

void ZTimeCodeManager::clearTimeCodePreplans()
{
    m_orders.clear();
    m_current = -1;
    m_preplanGuid.clear();
    m_programs.clear();
    emit timeCodePreplansCleared();
}

TimeCodePreplansOrder__ ZTimeCodeManager::timeCodePreplansOrder(int index) const
{
    if (index < 0 || index >= m_orders.size()) {
        qDebug() << "ZTimeCodeManager::timeCodePreplansOrder -> invalid index： " << index;
        return TimeCodePreplansOrder__();
    }
    return m_orders.at(index);
}

QString ZTimeCodeManager::newOrderName() const
{
    QSet<QString> names;
    for (const TimeCodePreplansOrder__ &order : m_orders)
        names.insert(order.name);
    for (int n = 1; n <= 10000; ++n) {
        const QString candidate = tr("预案序列%1").arg(n);
        if (!names.contains(candidate))
            return candidate;
    }
    return tr("预案序列");
}

ZDataPack ZTimeCodeManager::packTimeCodePreplans() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("TimeCode"));
    for (const TimeCodePreplansOrder__ &order : m_orders) {
        ZDataPack child;
        order.kpack(child);
        pack.appendChild(child);
    }
    const bool inUse = m_current >= 0 && m_current < m_orders.size();
    pack.setRuntimeValue(QStringLiteral("runtime_curUseOrderGuid"),
                         inUse ? m_orders.at(m_current).guid : QStringLiteral("{nullptr_guid}"));
    return pack;
}

void ZTimeCodeManager::loadTimeCodePreplans(const ZDataPack &pack)
{
    if (pack.name() != QLatin1String("TimeCode")) {
        qDebug() << "ZTimeCodeManager::loadTimeCodePreplans -> invalid xml node: " << pack.name();
        return;
    }
    m_orders.clear();
    QSet<QString> guids;
    for (const ZDataPack &child : pack.children()) {
        if (child.name() != QLatin1String("PrePlansOrder"))
            continue;
        TimeCodePreplansOrder__ order;
        order.kunpack(child);
        // Made from what every host reads alike, so that the hosts keep naming one sequence
        if (order.guid.isEmpty() || guids.contains(order.guid)) {
            static const QUuid space(QStringLiteral("{6f1c9e52-3b7a-4d0e-9a51-8e2b7c4d1f30}"));
            order.guid = QUuid::createUuidV5(space, QStringLiteral("%1:%2").arg(m_orders.size()).arg(order.name))
                             .toString();
        }
        guids.insert(order.guid);
        order.sortByMoment();
        m_orders.append(order);
    }
    if (ITimeCodePanel *shown = panel()) {
        while (shown->orderPageCount() > 0)
            shown->removeOrderPage(shown->orderPageCount() - 1);
        for (const TimeCodePreplansOrder__ &order : qAsConst(m_orders))
            shown->addToolBoxItem(order);
    }
    emit timeCodePrreplansLoaded();

    const QString inUse =
        pack.runtimeValue(QStringLiteral("runtime_curUseOrderGuid"), QStringLiteral("{nullptr_guid}")).toString();
    if (inUse == QLatin1String("{nullptr_guid}"))
        return;
    int index = -1;
    for (int i = 0; i < m_orders.size(); ++i) {
        if (m_orders.at(i).guid == inUse)
            index = i;
    }
    ITimeCodePanel *shown = panel();
    if (!shown) {
        m_current = index;
        return;
    }
    // The panel passes the index in use on to the manager
    shown->setOrderInUse(index);
    if (index != -1)
        shown->setCurrentOrderPage(index);
}

namespace ztimecodemanager {

bool validTimeCode(const MTCPacket &tc)
{
    return tc.isValid();
}

// The frames of a time at the rate of the code
qint64 framesOf(int fpsType, qint64 h, qint64 m, qint64 s, qint64 f)
{
    const qint64 n = h * 3600 + m * 60 + s;
    switch (fpsType) {
    case 0: return n * 24 + f;
    case 1: return n * 25 + f;
    case 2: return qint64(std::trunc(double(n) * 29.97)) + f;
    default: return n * 30 + f;
    }
}

} // namespace ztimecodemanager

QString timeString(const MTCPacket &tc, qint64 offsetMs)
{
    if (!ztimecodemanager::validTimeCode(tc))
        return QStringLiteral("--:--:--:---");
    const qint64 frameMs = qint64(std::trunc(tc.frame * 1000.0 / mtcFrameRate(tc.fpsType)));
    const quint32 t = quint32((qint64(tc.hour) * 3600 + tc.min * 60 + tc.sec) * 1000 + frameMs + offsetMs);
    return msecsToTimeString(t);
}

std::optional<ZTimeCodeManager::Seek> ZTimeCodeManager::preplanSeek_mtc(const MTCPacket &tc, qint64 offsetMs) const
{
    using namespace ztimecodemanager;
    if (!validTimeCode(tc)) {
        qDebug() << "ZTimeCodeManager::preplanSeek -> invalid tc: " << QStringLiteral("--:--:--:---");
        return std::nullopt;
    }
    if (m_current < 0 || m_current >= m_orders.size())
        return std::nullopt;
    const double rate = mtcFrameRate(tc.fpsType);
    const qint64 now = framesOf(tc.fpsType, tc.hour, tc.min, tc.sec, tc.frame);
    const QList<TimeCodePreplan__> &entries = m_orders.at(m_current).preplans;
    // Key -> the first entry with it; entries without a time or before the offset have none
    std::map<qint64, int> keys;
    for (int i = 0; i < entries.size(); ++i) {
        const TimeCodePreplan__ &entry = entries.at(i);
        if (!entry.isMomentValid() || qint64(entry.momentKey()) < offsetMs)
            continue;
        const qint64 moment = qint64(entry.momentKey()) - offsetMs;
        const qint64 h = moment / 3600000;
        const qint64 m = (moment % 3600000) / 60000;
        const qint64 s = (moment % 60000) / 1000;
        const qint64 f = qint64(std::trunc(double(moment % 1000) * rate / 1000.0));
        if (h == tc.hour && m == tc.min && s == tc.sec && f == tc.frame)
            return Seek{entry.resourceId, 0};
        keys.emplace(framesOf(tc.fpsType, h, m, s, f), i);
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const auto next = std::next(it);
        const qint64 bound = next == keys.cend() ? qint64(0xFFFFFFFF) : next->first;
        if (it->first < now && now < bound)
            return Seek{entries.at(it->second).resourceId, qint64(std::trunc(double(now - it->first) * 1000.0 / rate))};
    }
    qDebug() << "ZTimeCodeManager::preplanSeek_mtc -> seek no preplan";
    return std::nullopt;
}
