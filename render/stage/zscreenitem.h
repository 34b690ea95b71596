#pragma once

#include "zmonitoritem.h"

// A region of the stage's canvases mapped onto a monitor; adds dark compensation. A new screen's
// transform is 0. Main thread.
class ZV_EXPORT ZScreenItem : public ZMonitorItem
{
public:
    explicit ZScreenItem(const QString &id, QObject *parent = nullptr);

    // The monitor's setInfo, then the transform and the dark compensation on the output rects.
    void setInfo(const st_MonitorInfoStru &info) override;
    // Opaque grey of level × 2.55 (truncated) on each rect; off for level 0.
    void applyDarkCompensate(const QList<ZRenderRectBase *> &rects);
};
