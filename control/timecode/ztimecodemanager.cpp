#include "ztimecodemanager.h"

#include <QDebug>

#include "zpreplanmediaitem.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "ztimecodetoolbox.h"
#include "ztimecodewidget.h"

// Out of line: the panel's class is complete only here.
ZTimecodeWidget *ZTimeCodeManager::panel() const
{
    return m_panel;
}

void ZTimeCodeManager::setPanel(ZTimecodeWidget *panel)
{
    m_panel = panel;
}

ZTimeCodeManager::ZTimeCodeManager()
{
    autoRelease = true;
}

void ZTimeCodeManager::addOrder(const TimeCodePreplansOrder__ &order)
{
    m_orders.append(order);
    if (m_panel)
        m_panel->addToolBoxItem(order);
}

void ZTimeCodeManager::deleteOrder(int index)
{
    if (index < 0 || index >= m_orders.size()) {
        qDebug() << "ZTimeCodeManager::deleteOrder -> invalid index :" << index;
        return;
    }
    m_orders.removeAt(index);
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
}

void ZTimeCodeManager::setOrder(int index, const TimeCodePreplansOrder__ &order)
{
    if (index < 0 || index >= m_orders.size()) {
        qDebug() << "ZTimeCodeManager::setOrder -> invalid index :" << index;
        return;
    }
    TimeCodePreplansOrder__ &stored = m_orders[index];
    stored.name = order.name;
    stored.guid = order.guid;
    stored.preplans = order.preplans;
}

void ZTimeCodeManager::changeCurrentPreplan(const QString &resourceId)
{
    if (m_current < 0 || m_current >= m_orders.size())
        return;
    const QList<TimeCodePreplan__> &entries = m_orders.at(m_current).preplans;
    for (int row = 0; row < entries.size(); ++row) {
        if (entries.at(row).resourceId != resourceId)
            continue;
        emit currentTimeCodePreplanChanged(m_current, row);
        if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(resourceId))) {
            m_preplan = preplan;
            ZStageItem *stage = StageManagerGetter()->currentStage();
            m_programs = stage ? stage->programList() : QList<ZProgramItem *>();
        }
        return;
    }
}

void ZTimeCodeManager::clear()
{
    m_orders.clear();
    m_current = -1;
    m_preplan = nullptr;
    m_programs.clear();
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
    for (const ZDataPack &child : pack.children()) {
        if (child.name() != QLatin1String("PrePlansOrder"))
            continue;
        TimeCodePreplansOrder__ order;
        order.kunpack(child);
        if (order.guid.isEmpty())
            order.guid = ZSafeObjectRegistry::createGuid();
        order.sortByMoment();
        m_orders.append(order);
    }
    if (m_panel) {
        ZTimecodeToolBox *box = m_panel->toolBox();
        while (box->count() > 0)
            box->removeItem(box->count() - 1);
        for (const TimeCodePreplansOrder__ &order : qAsConst(m_orders))
            m_panel->addToolBoxItem(order);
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
    if (!m_panel) {
        m_current = index;
        return;
    }
    // The panel's tool box passes the index in use on to the manager
    m_panel->toolBox()->setUsefulItemIndex(index);
    if (index != -1)
        m_panel->toolBox()->setCurrentIndex(index);
}
