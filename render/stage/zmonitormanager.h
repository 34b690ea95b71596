#pragma once

#include <QObject>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QVector>

#include "reelboxtypes.h"
#include "st_displayoutputstru.h"
#include "st_monitorinfostru.h"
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

private:
    ZMonitorManager();

    bool m_bound = false;
    QVector<QRect> m_screens;
};

// The monitor manager, made on first use.
extern "C" ZV_EXPORT ZMonitorManager *MonitorManagerGetter();
