#include "zmonitormanager.h"

#include "zpointrect.h"

ZMonitorManager::ZMonitorManager()
{
    autoRelease = true;
}

bool ZMonitorManager::checkMonitorScreens(const PointRect &corners) const
{
    if (!m_bound)
        return false;
    for (const QRect &screen : m_screens) {
        if (pointRectIntersects(pointRectFromRect(QRectF(screen)), corners, false))
            return true;
    }
    return false;
}

void ZMonitorManager::bindOutputScreens(const QVector<QRect> &screens)
{
    m_bound = true;
    m_screens = screens;
}

void ZMonitorManager::unbindOutputScreens()
{
    m_bound = false;
    m_screens.clear();
}

QList<PointRect> ZMonitorManager::monitorList() const
{
    QList<PointRect> monitors;
    for (const QRect &screen : m_screens)
        monitors.append(pointRectFromRect(QRectF(screen)));
    return monitors;
}

ZMonitorManager *MonitorManagerGetter()
{
    return ZMonitorManager::instance();
}
