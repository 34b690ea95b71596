#include "model/stage/zmonitormarker.h"

#include "model/stage/imarkscreen.h"
#include "model/stage/st_monitorinfostru.h"
#include "model/stage/zmonitormanager.h"
#include "model/stage/zscreendetector.h"
#include "base/core/ihostlink.h"
#include "base/core/zinstalledhook.h"

namespace zmonitormarker {
using MarkMaker = ZInstalledHook<MarkScreenMaker>;
} // namespace zmonitormarker

void installMarkScreenMaker(MarkScreenMaker maker)
{
    zmonitormarker::MarkMaker::install(maker);
}

ZMonitorMarker::ZMonitorMarker()
{
    autoRelease = true;
    if (ZScreenDetector *detector = ZScreenDetector::instance())
        connect(detector, &ZScreenDetector::screenCountChanged, this, &ZMonitorMarker::screenCountChanged);
}

ZMonitorMarker::~ZMonitorMarker()
{
    clearLocal();
}

QRect ZMonitorMarker::markGeometry(const QRect &output)
{
    return QRect(output.right() - 495, output.bottom() - 341, 420, 300);
}

void ZMonitorMarker::showLocal()
{
    if (isMarking())
        return;
    const MarkScreenMaker make = zmonitormarker::MarkMaker::get();
    if (!make)
        return;
    int number = 0;
    for (const st_MonitorInfoStru &output : MonitorManagerGetter()->displayOutputs()) {
        IMarkScreen *mark = make();
        if (!mark)
            continue;
        mark->setNumber(++number);
        mark->setDetailMode(m_detail);
        mark->showAt(markGeometry(output.originalrect));
        m_marks.append(mark);
    }
}

void ZMonitorMarker::clearLocal()
{
    qDeleteAll(m_marks);
    m_marks.clear();
}

void ZMonitorMarker::tellDisplayMachines(bool show)
{
    IHostLink *network = hostLink();
    if (!network->isValid() || network->role() != 2)
        return;
    ZDataPack pack;
    pack.setValue(QStringLiteral("bShow"), show);
    // A one-way request to the display hosts' handler, not a command of the command layer
    network->sendCommand(network->connectionNames(16), 10012, pack);
}

void ZMonitorMarker::showMarks()
{
    if (isMarking())
        return;
    showLocal();
    tellDisplayMachines(true);
}

void ZMonitorMarker::clearMarks()
{
    clearLocal();
    tellDisplayMachines(false);
}

bool ZMonitorMarker::handleShowRequest(const ZDataPack &pack)
{
    // Passing it on would loop between two hosts of role 2
    if (pack.value(QStringLiteral("bShow"), false).toBool())
        showLocal();
    else
        clearLocal();
    return true;
}

void ZMonitorMarker::screenCountChanged(int)
{
    if (!isMarking())
        return;
    clearMarks();
    showMarks();
}

ZMonitorMarker *MonitorMarkerGetter()
{
    return ZMonitorMarker::instance();
}
