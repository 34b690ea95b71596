#pragma once

#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QSize>
#include <QVector>

#include "model/stage/st_monitorinfostru.h"
#include "model/media/zrenderrectowner.h"
#include "base/core/zsafeobject.h"

class IZorvaneOutput;
class IZorvaneRenderObject;
class ZRenderWindow;
class IOutputWindow;

// One output of the system (a display output here or on a display machine): owns its record and
// the engine NDI output that can send its picture. Main thread.
class ZV_EXPORT ZMonitorItem : public QObject, public ZRenderRectOwner, public ZSafeObject
{
    Q_OBJECT

public:
    // Registers the item under id; a default record whose guid is id. No Qt parent.
    explicit ZMonitorItem(const QString &id, QObject *parent = nullptr);
    // Frees the output window still showing it; stops, removes and releases the NDI output.
    ~ZMonitorItem() override;

    virtual bool Init() { return true; }
    virtual bool UnInit() { return true; }
    // Writes the record into the pack.
    virtual void packdata(ZDataPack pack) const;
    // Assigns every field of the record.
    virtual void setInfo(const st_MonitorInfoStru &info);
    virtual st_MonitorInfoStru &getInfo() { return *m_info; }
    virtual void setWdith(int width) { m_info->width = float(width); }
    virtual void setHeight(int height) { m_info->height = float(height); }
    QSize getRealSize() const { return QSize(int(m_info->width), int(m_info->height)); }
    virtual bool isBindPort() const { return m_info->iBindPort != -1; }
    virtual void setBindPort(int port) { m_info->iBindPort = port; }
    virtual int getBindPort() const { return m_info->iBindPort; }
    // The engine window of the output window showing the monitor (or the one set), or null.
    virtual ZRenderWindow *renderWindow() const;
    void setRenderWindow(ZRenderWindow *window) { m_renderWindow = window; }
    // The output window showing the monitor; null when none is bound.
    void setDisplayed(IOutputWindow *window);
    IOutputWindow *bindedAnalog() const;
    // True for an address that is neither empty nor this machine's.
    virtual bool isRemote() const;
    // Warp and blend (2) and LED shape (3) on the output rects, then stored.
    virtual void setTransform(E_ScreenTransformMode mode);
    virtual E_ScreenTransformMode transform() const { return E_ScreenTransformMode(m_info->transform); }
    int getId() const { return 1; }

    bool isLocked() const { return m_info->locked; }
    // Stored and handed to the first owned rect when it changes.
    void setLocked(bool locked);
    void pushToCanvas(bool on) { m_onCanvas = on; }
    bool isOnCanvas() const { return m_onCanvas; }
    bool isScreen() const;
    // A screen of a Zeta device.
    bool isZeta() const;
    bool isOmni() const { return m_info->omni >= 0; }

    // Applies an NDI send setting: an equal one without force does nothing (true); off stops the
    // output (kept); on (re)starts it under "<name>(<host address>)". False when the engine makes
    // no output or a size or frame rate is not positive (nothing started).
    bool updateNDISetting(const st_MonitorNDIConfig &config, bool force);
    IZorvaneOutput *ndiOutput() const { return m_ndi; }
    // "<name>(<address>)".
    static QString ndiSourceName(const QString &name, const QString &address);

    // One NDI input: a render object drawn from a source quad to a destination quad.
    struct NdiInput
    {
        IZorvaneRenderObject *object = nullptr;
        PointRect source{};
        PointRect destination{};
    };
    // Drops inputs whose destination has no area and keeps the first 32 (logged when cut).
    static QVector<NdiInput> usableNdiInputs(const QVector<NdiInput> &inputs);
    // The monitor's picture composed from the real stage, for a monitor without output window:
    // per open screen of the monitor and per canvas with a program not switching out, the canvas
    // from the screen's position to the screen's place in the monitor, scaled to the NDI size.
    QVector<NdiInput> stageInputs() const;

protected:
    // The rects drawing a canvas region into an output window (mode 4).
    QList<ZRenderRectBase *> outputRects() const;

    QSharedPointer<st_MonitorInfoStru> m_info;

private:
    QVector<NdiInput> ndiInputs() const;

    ZRenderWindow *m_renderWindow = nullptr;
    // The output window showing the monitor, watched as a Qt object
    QPointer<QObject> m_analog;
    IZorvaneOutput *m_ndi = nullptr;
    bool m_onCanvas = false;
};

// A new monitor item under the id.
ZV_EXPORT ZMonitorItem *MonitorAllocator(const QString &id);
