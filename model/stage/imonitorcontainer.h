#pragma once

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QStringList>
#include <QVector>
#include <functional>

#include "model/stage/st_displayoutputstru.h"
#include "model/stage/st_monitorinfostru.h"

class ZMonitorItem;

// The launcher's container of the project's monitor and screen items: it creates, lists, orders
// and destroys them and reports the machine's display outputs. Main thread.
class IMonitorContainer
{
public:
    virtual ~IMonitorContainer() = default;

    // A new monitor item made from the record and listed; null when it cannot.
    virtual ZMonitorItem *createMonitor(const st_MonitorInfoStru &info) = 0;
    // Unlists and destroys the monitor; false when it is not listed.
    virtual bool removeMonitor(ZMonitorItem *monitor) = 0;
    // A new screen item made from the record and listed; null when it cannot.
    virtual ZMonitorItem *createScreen(const st_MonitorInfoStru &info) = 0;
    virtual bool removeScreen(ZMonitorItem *screen) = 0;
    virtual QList<ZMonitorItem *> monitors() const = 0;
    virtual QList<ZMonitorItem *> screens() const = 0;
    // The layer number of a screen.
    virtual int screenLayer(ZMonitorItem *screen) const = 0;
    // The screens' GUIDs in the new layer order.
    virtual void setScreenLayers(const QStringList &guids) = 0;
    // This machine's display outputs, index 0 the first.
    virtual QVector<st_DisplayOutputStru> displayOutputRecords() const = 0;
    // The Qt screen that display output `port` lies on, null when there is no such output. By
    // default Qt's screen of that number.
    virtual QScreen *displayScreen(int port) const
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        return port >= 0 && port < screens.size() ? screens.at(port) : nullptr;
    }
    // Called when the display outputs change; an empty function removes it.
    virtual void setChangeCallback(const std::function<void()> &callback) = 0;
    // Called at the start of every refresh of the outputs.
    virtual void refreshItems() = 0;
};
