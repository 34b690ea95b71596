#pragma once

#include <QList>
#include <QObject>
#include <QList>
#include <QMap>
#include <QRect>
#include <QStringList>
#include <QVector>

#include "reelboxtypes.h"
#include "st_displayoutputstru.h"
#include "imonitorcontainer.h"
#include "st_monitorinfostru.h"
#include "zdatapack.h"
#include "zinstance.h"

// The process-wide monitor manager.
class ZV_EXPORT ZMonitorManager : public QObject, public Instance<ZMonitorManager>
{
    Q_OBJECT
    friend class Instance<ZMonitorManager>;

public:
    ~ZMonitorManager() override;

    // Binds the launcher's container (null unbinds); its display-output changes refresh the
    // outputs 100 ms later while a project is open.
    virtual void setMonitorSet(IMonitorContainer *container);
    IMonitorContainer *monitorSet() const { return m_container; }
    // The container's monitors and screens; empty without container.
    QList<ZMonitorItem *> monitorList() const;
    QList<ZMonitorItem *> screenList() const;
    int monitorCount() const { return monitorList().size(); }
    int screenCount() const { return screenList().size(); }
    // Redo steps of the monitor commands; null or false without container.
    ZMonitorItem *addMonitor(const st_MonitorInfoStru &info);
    ZMonitorItem *addScreen(const st_MonitorInfoStru &info);
    bool removeMonitor(ZMonitorItem *monitor);
    // Closes the screen and drops its rects before the container removes it.
    bool removeScreen(ZMonitorItem *screen);
    void setScreenLayers(const QStringList &guids);
    // The container's layer of the screen; 0 without container.
    int screenLayer(ZMonitorItem *screen) const;
    // The address of every remote monitor, in order, duplicates kept.
    QStringList remoteAddresses() const;
    // Removes every monitor and screen.
    void clearAll();

    // Layout packs: "Zorvane" holding "Monitors" ("monitor" per monitor) and "Screens"
    // ("screen" per screen), each element carrying its record.
    virtual ZDataPack packLayout() const;
    // From the "Zorvane" child of the pack, in one engine batch: the monitors, then the screens.
    virtual void loadLayout(ZDataPack pack);
    virtual ZDataPack packMonitors() const;
    virtual ZDataPack packScreens() const;
    // One monitor (or screen) per child, whatever its name; items the container cannot make are
    // skipped. Loaded items are placed on the editing canvas.
    virtual void loadMonitors(ZDataPack pack);
    virtual void loadScreens(ZDataPack pack);
    // This machine's outputs as published "RemoteMonitors" data.
    ZDataPack packDisplayOutputs(const QList<st_MonitorInfoStru> &outputs) const;
    // Stores the outputs a display machine published (one record per child); an empty pack
    // removes the address's entry.
    void takeRemoteMonitors(const QString &address, const ZDataPack &pack);
    QList<st_MonitorInfoStru> remoteMonitorsOf(const QString &address) const;

    // Refresh bracket: holds nest; the last release refreshes once.
    void holdRefresh();
    void releaseRefresh();
    // Refreshes unless held.
    void refreshUnlessHeld();
    // Sends 1017, lets the container refresh its items, re-applies every monitor's NDI setting,
    // sends 1018. Nothing while a project opens or closes.
    void refreshOutputs();
    int holdCount() const { return m_hold; }

    // True when the corners intersect a screen that a local output monitor of the bound monitor
    // set covers; false without a bound monitor set.
    virtual bool checkMonitorScreens(const PointRect &corners) const;
    // Binds a monitor set by the canvas areas of its output screens.
    void bindOutputScreens(const QVector<QRect> &screens);
    void unbindOutputScreens();
    // The quadrilaterals of the bound monitor set's output monitors on the canvas, in order;
    // empty without a bound monitor set.
    // The bound output screens as canvas rectangles.
    QList<PointRect> boundScreenRects() const;

    // Outputs per row of an automatic layout for desktop screens of these widths (screen 0
    // first); at least 1.
    static int outputsPerRow(const QVector<int> &screenWidths);
    // The same for the screens of the desktop.
    static int desktopOutputsPerRow();
    // The records of the first layout of a new project: one monitor per output except the first,
    // in rows of perRow, named by word + number, bound to port i (unless unbound), only the first
    // open.
    static QList<st_MonitorInfoStru> defaultMonitorRecords(const QVector<st_DisplayOutputStru> &outputs, int perRow,
                                                           const QString &word);
    // word + N for the first N from 1 to 1000 no name equals; all taken: the last one after two
    // blanks.
    static QString nextFreeName(const QString &word, const QStringList &taken);
    // The first screen of a monitor: its size, angle and place, name shown.
    static void screenRecordFromMonitor(const st_MonitorInfoStru &monitor, st_MonitorInfoStru &screen);

protected:
    // 1158 refreshes unless held; 1203 of a live monitor refreshes unless held.
    void customEvent(QEvent *event) override;

private:
    ZMonitorManager();

    IMonitorContainer *m_container = nullptr;
    QMap<QString, QList<st_MonitorInfoStru>> m_remoteOutputs;
    int m_hold = 0;
    bool m_bound = false;
    QVector<QRect> m_screens;
};

// The monitor manager, made on first use.
extern "C" ZV_EXPORT ZMonitorManager *MonitorManagerGetter();
