#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QVector>

#include "reelboxtypes.h"
#include "zinstance.h"

// The process-wide monitor manager.
class ZV_EXPORT ZMonitorManager : public QObject, public Instance<ZMonitorManager>
{
    Q_OBJECT
    friend class Instance<ZMonitorManager>;

public:
    // True when the corners intersect a screen that a local output monitor of the bound monitor
    // set covers; false without a bound monitor set.
    virtual bool checkMonitorScreens(const PointRect &corners) const;
    // Binds a monitor set by the canvas areas of its output screens.
    void bindOutputScreens(const QVector<QRect> &screens);
    void unbindOutputScreens();
    // The quadrilaterals of the bound monitor set's output monitors on the canvas, in order;
    // empty without a bound monitor set.
    QList<PointRect> monitorList() const;

private:
    ZMonitorManager();

    bool m_bound = false;
    QVector<QRect> m_screens;
};

// The monitor manager, made on first use.
extern "C" ZV_EXPORT ZMonitorManager *MonitorManagerGetter();
