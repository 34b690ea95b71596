#pragma once

#include <QList>
#include <QObject>

#include "base/core/zdatapack.h"
#include "base/core/zinstance.h"

class IMarkScreen;

// The identification panels: one numbered panel in the bottom-right corner of every local display
// output, shown and cleared on request; on a host of network role 2 the display machines
// (relationship 16) are asked to do the same with request 10012 ("bShow"). The panels come from
// the maker the views install (model/stage/imarkscreen.h). Main thread.
class ZV_EXPORT ZMonitorMarker : public QObject, public Instance<ZMonitorMarker>
{
    Q_OBJECT
    friend class Instance<ZMonitorMarker>;

public:
    // Deletes every panel.
    ~ZMonitorMarker() override;

    // Shows one panel per local display output, numbered from 1; nothing when panels are shown.
    void showMarks();
    // Deletes the panels; on role 2 always sends 10012 with "bShow" false.
    void clearMarks();
    bool isMarking() const { return !m_marks.isEmpty(); }
    QList<IMarkScreen *> marks() const { return m_marks; }
    // The handler of a received request 10012: shows the panels when "bShow" is true, else clears
    // them; acts locally only (never passed on). Answers true.
    bool handleShowRequest(const ZDataPack &pack);

    // The panel's place for an output's desktop rectangle.
    static QRect markGeometry(const QRect &output);

public slots:
    // Rebuilds shown panels when displays come or go.
    void screenCountChanged(int count);

private:
    ZMonitorMarker();
    void showLocal();
    void clearLocal();
    // Sends 10012 to the display machines when this host is of role 2.
    static void tellDisplayMachines(bool show);

    bool m_detail = true;
    QList<IMarkScreen *> m_marks;
};

// The marker, made on first use.
ZV_EXPORT ZMonitorMarker *MonitorMarkerGetter();
