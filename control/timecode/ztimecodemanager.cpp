#include "ztimecodemanager.h"

#include <QDebug>

#include "zpreplanmediaitem.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstagemanager.h"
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
