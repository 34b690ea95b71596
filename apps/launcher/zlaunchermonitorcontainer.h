#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "model/stage/imonitorcontainer.h"

class QScreen;
class ZMonitorManager;

// The launcher's container of the project's monitors and screens: it owns the items, gives each
// local monitor an output window of the monitor manager, and lists the machine's displays (the X
// server's RandR monitors with their EDID, zeros when absent, each on the Qt screen that holds
// it; Qt's screens without an X server). Main thread.
class ZLauncherMonitorContainer : public QObject, public IMonitorContainer
{
public:
    // The items of that manager (the show's when null): its output windows and render paths.
    explicit ZLauncherMonitorContainer(ZMonitorManager *manager = nullptr);
    ~ZLauncherMonitorContainer() override;

    ZMonitorItem *createMonitor(const st_MonitorInfoStru &info) override;
    bool removeMonitor(ZMonitorItem *monitor) override;
    ZMonitorItem *createScreen(const st_MonitorInfoStru &info) override;
    bool removeScreen(ZMonitorItem *screen) override;
    QList<ZMonitorItem *> monitors() const override;
    QList<ZMonitorItem *> screens() const override;
    int screenLayer(ZMonitorItem *screen) const override;
    // Screens named in the list come first in its order, the others keep theirs; 1205 follows.
    void setScreenLayers(const QStringList &guids) override;
    // The default X screen's displays first, its primary one first.
    QVector<st_DisplayOutputStru> displayOutputRecords() const override;
    QScreen *displayScreen(int port) const override;
    void setChangeCallback(const std::function<void()> &callback) override;
    // Every local monitor is placed on its display output again (a window given when it has none).
    void refreshItems() override;

private:
    struct Display
    {
        st_DisplayOutputStru record;
        QScreen *screen = nullptr;
    };
    QVector<Display> displays() const;
    void bindWindow(ZMonitorItem *monitor);
    void watchScreen(QScreen *screen);

    std::vector<std::unique_ptr<ZMonitorItem>> m_monitors;
    std::vector<std::unique_ptr<ZMonitorItem>> m_screens;
    std::function<void()> m_onChange;
    ZMonitorManager *m_manager;
};
