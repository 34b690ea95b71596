#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>
#include <functional>

#include "engine/core/reelboxtypes.h"
#include "model/stage/st_displayoutputstru.h"
#include "model/stage/imonitorcontainer.h"
#include "model/stage/st_monitorinfostru.h"
#include "base/core/zdatapack.h"
#include "base/core/zinstance.h"

class IOutputWindow;
class ZPushStreamManager;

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
    // Removes every monitor and screen, then empties the window pool.
    void clearAll();

    // The first pooled output window bound to no monitor, or a new pooled one (not shown) from
    // the installed maker; null without one.
    virtual IOutputWindow *takeFreeOutputWindow();
    // A pooled window is hidden, unbound and destroyed; any other is left alone.
    virtual void releaseOutputWindow(IOutputWindow *window);
    // The pooled windows bound to a monitor, in pool order.
    QList<QSharedPointer<IOutputWindow>> windowsInUse() const;
    int pooledWindowCount() const { return m_pool.size(); }
    // Renews the output windows of the monitors the predicate accepts (all when empty): options,
    // splice mode, rects of screens no longer on the monitor dropped, a rect per open screen on it
    // and canvas of the real stage.
    void rebuildOutputPaths(const std::function<bool(ZMonitorItem *)> &accept = {});

    // Geometry of monitors and screens in the screen editor's plane. Lists are appended to.
    // The open screens lying on the monitor.
    void screensOfMonitor(ZMonitorItem *monitor, QList<ZMonitorItem *> &list, bool inset) const;
    // The monitors (closed ones too) the screen lies on.
    void monitorsOfScreen(ZMonitorItem *screen, QList<ZMonitorItem *> &list, bool inset) const;
    // The screens of the monitor whose upright rectangle (monitor coordinates) holds the point.
    void screensAtPoint(ZMonitorItem *monitor, const QPoint &point, QList<ZMonitorItem *> &list) const;
    // The last screen whose first rect's destination holds the canvas point; null for none.
    ZMonitorItem *screenAt(const QPair<double, double> &point, bool skipClosed) const;
    // Mode 2: open monitors and screens; otherwise open screens. (0, 0, 2048, 1300) without
    // outputs.
    QRectF outputsBoundingRect(int mode) const;
    // Bounding rectangle of the positions of the screens the predicate accepts (all when empty).
    PointRect screensBoundingRect(const std::function<bool(ZMonitorItem *)> &accept = {}) const;

    // Merges the project's "MonitorLayout" into the outputs with monitor commands (flag word 0):
    // nothing unless it holds "Zorvane"; elements without "guid" are skipped.
    virtual void syncLayout(ZDataPack projectPack);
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
    // The outputs and screens the last loadLayout took with a size or place out of range as
    // missing, each as "name (fields)"; the list is emptied.
    QStringList takeBoundedOutputs();
    // The "PushStreams" pack of the push-stream manager.
    ZDataPack packPushStreams() const;
    // Hands the first "pushStream" of the pack's "PushStreams" child to the push-stream manager.
    void loadPushStreams(const ZDataPack &pack);
    // The push stream of the outputs (a child of the manager).
    ZPushStreamManager *pushStreamManager() const { return m_pushStreams; }

    // Opens (true) or closes (false) every monitor whose state differs, one Modify command each
    // (default flag word); nothing without container.
    void setMonitorsOpened(bool open);
    // Brightness or contrast (hundredths) of every output-screen rect (kind 4) of every screen, in
    // one engine batch; nothing without container.
    void setOutputBrightness(int value);
    void setOutputContrast(int value);
    // The main window when it already exists (the parent of the outputs' dialogs); never made here.
    static QWidget *dialogParent();
    // The NDI dialog's guardian: Ok applies the panel's choices to their monitors (not forced).
    // Always false, so every button closes the dialog.
    bool applyNdiSettings(int button);

    // This machine's display outputs as published "RemoteMonitors" data.
    ZDataPack packDisplayOutputs();
    // The records as "RemoteMonitors" data: one default-named child per record.
    static ZDataPack packOutputRecords(const QList<st_MonitorInfoStru> &outputs);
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
    // Every monitor re-applies its NDI setting (forced); with withPushStream the push stream is
    // re-bound to its monitor's picture when that monitor is one of them.
    void refreshSideChannels(bool withPushStream);

    // True when the corners meet the position of an open screen lying on a local monitor; false
    // without container.
    virtual bool checkMonitorScreens(const PointRect &corners) const;

    // The container's display outputs; empty without container.
    QVector<st_DisplayOutputStru> displayOutputRecords() const;
    // A copy of output i; a zero record without container or for an index outside.
    st_DisplayOutputStru displayOutputAt(int i) const;
    // The Qt screen display output `port` lies on (the container's answer; Qt's screen of that
    // number without container); null for a port outside.
    QScreen *displayScreen(int port) const;
    // One monitor record per display output, as offered to the operator and published.
    QList<st_MonitorInfoStru> displayOutputs();
    // Outputs per row of the automatic layout of the display outputs (of Qt's screens without
    // container).
    int outputsPerRow() const;
    // One new monitor per display output except the first (AddMonitor commands, flag word 0).
    void createDefaultMonitors(bool withScreen);
    // The first free "Monitor"N / "屏幕"N among the monitors' / screens' names.
    QString nextMonitorName() const;
    QString nextScreenName() const;
    // The name of monitor i; empty outside the list.
    QString monitorNameAt(int i) const;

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
    // An output whose EDID is an Omni device's: the device's name and index go into the record.
    static bool takeOmniName(const st_DisplayOutputStru &output, st_MonitorInfoStru &record);
    // The first screen of a monitor: its size, angle and place, name shown.
    static void screenRecordFromMonitor(const st_MonitorInfoStru &monitor, st_MonitorInfoStru &screen);

signals:
    // A settings dialog of the outputs is about to run modally (2089 NDI send, 2094 push stream).
    void settingsDialogWanted(int menuId);

public slots:
    // Menu command 2089: the NDI send dialog.
    void ndiSendSetting();
    // Menu command 2094: the push-stream dialog.
    void pushStreamSetting();
    // The machine's displays changed: refresh 100 ms later while a project is open.
    void adapterInfoChanged();

protected:
    // 1158 refreshes unless held; 1203 of a live monitor refreshes unless held; 1160 breaks the
    // connections to the display machines; 2516 and 2519 take a host's "RemoteMonitors".
    void customEvent(QEvent *event) override;

    ZMonitorManager();
    // The first direct child of that name, or a null pack.
    static ZDataPack firstChildNamed(const ZDataPack &pack, const QString &name);

private:
    // Connects the display machine of a remote record when this host is a related host (role 2).
    static void connectDisplayMachine(const st_MonitorInfoStru &record);
    // Sets one value of the video property of the kind-4 rects of every screen.
    void setOutputVideoValue(int index, int value);

    // Notes a loaded record whose unpack bounded some field (a warning and an entry of
    // takeBoundedOutputs).
    void noteBounded(const st_MonitorInfoStru &record);

    IMonitorContainer *m_container = nullptr;
    QStringList m_boundedOutputs;
    QList<QSharedPointer<IOutputWindow>> m_pool;
    QList<st_MonitorInfoStru> m_displayOutputs;
    QMap<QString, QList<st_MonitorInfoStru>> m_remoteOutputs;
    int m_hold = 0;
    ZPushStreamManager *m_pushStreams = nullptr;
    // The open NDI sending dialog's body.
    QWidget *m_ndiPanel = nullptr;
};

// The monitor manager, made on first use.
extern "C" ZV_EXPORT ZMonitorManager *MonitorManagerGetter();
