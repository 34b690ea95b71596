// The machine's display outputs as monitor records, the automatic first layout and default names.

#include "model/stage/zmonitormanager.h"

#include <QGuiApplication>
#include <QScreen>

#include "model/stage/zmonitorcommands.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"

QVector<st_DisplayOutputStru> ZMonitorManager::displayOutputRecords() const
{
    return m_container ? m_container->displayOutputRecords() : QVector<st_DisplayOutputStru>();
}

st_DisplayOutputStru ZMonitorManager::displayOutputAt(int i) const
{
    const QVector<st_DisplayOutputStru> records = displayOutputRecords();
    return i >= 0 && i < records.size() ? records.at(i) : st_DisplayOutputStru();
}

QScreen *ZMonitorManager::displayScreen(int port) const
{
    if (m_container)
        return m_container->displayScreen(port);
    const QList<QScreen *> screens = QGuiApplication::screens();
    return port >= 0 && port < screens.size() ? screens.at(port) : nullptr;
}

int ZMonitorManager::outputsPerRow() const
{
    if (!m_container)
        return desktopOutputsPerRow();
    QVector<int> widths;
    for (const st_DisplayOutputStru &record : displayOutputRecords())
        widths.append(record.desktopRect().width());
    return outputsPerRow(widths);
}

QList<st_MonitorInfoStru> ZMonitorManager::displayOutputs()
{
    m_displayOutputs.clear();
    const QVector<st_DisplayOutputStru> records = displayOutputRecords();
    const int perRow = qMax(1, outputsPerRow());
    const QList<ZMonitorItem *> monitors = monitorList();
    int x = 0;
    int previousRow = 0;
    int column = 0;
    for (int i = 0; i < records.size(); ++i) {
        const QRect rect = records.at(i).desktopRect();
        st_MonitorInfoStru record;
        if (!takeOmniName(records.at(i), record)) {
            record.name = monitorNameAt(i);
            if (record.name.isEmpty())
                record.name = nextMonitorName();
        }
        record.edid = records.at(i).deviceText;
        const int row = (i - 1) / perRow;
        if (row == previousRow) {
            ++column;
        } else {
            column = 1;
            x = 0;
        }
        const int left = column * 50 + x;
        const int top = (rect.height() + 50) * row + 50;
        record.position = pointRectFromRect(QRectF(left, top, rect.width(), rect.height()));
        record.posInSrceenMangeDlg = record.position;
        x += rect.width();
        previousRow = row;
        record.width = float(rect.width());
        record.height = float(rect.height());
        record.originalrect = rect;
        record.iBindPort = -1;
        for (ZMonitorItem *monitor : monitors) {
            if (monitor->getBindPort() == i)
                record.iBindPort = i;
        }
        m_displayOutputs.append(record);
    }
    return m_displayOutputs;
}

void ZMonitorManager::createDefaultMonitors(bool withScreen)
{
    const QList<st_MonitorInfoStru> records =
        defaultMonitorRecords(displayOutputRecords(), outputsPerRow(), tr("Monitor"));
    for (const st_MonitorInfoStru &record : records)
        ZMonitorCommands::runAddMonitorCommand(ZSafeObjectRegistry::createGuid(), record, withScreen ? 1 : 0);
}

QString ZMonitorManager::nextMonitorName() const
{
    QStringList taken;
    for (ZMonitorItem *monitor : monitorList())
        taken << monitor->getInfo().name;
    return nextFreeName(tr("Monitor"), taken);
}

QString ZMonitorManager::nextScreenName() const
{
    QStringList taken;
    for (ZMonitorItem *screen : screenList())
        taken << screen->getInfo().name;
    return nextFreeName(tr("屏幕"), taken);
}

QString ZMonitorManager::monitorNameAt(int i) const
{
    const QList<ZMonitorItem *> monitors = monitorList();
    return i >= 0 && i < monitors.size() ? monitors.at(i)->getInfo().name : QString();
}
