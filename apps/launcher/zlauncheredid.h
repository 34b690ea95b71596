#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <array>

// One display of the X server: a RandR monitor (an output, or a part of a screen named with
// `xrandr --setmonitor`), or a whole X screen where RandR lists no monitors.
struct ZLauncherXDisplay
{
    // The X screen the display lies on.
    int xScreen = 0;
    // In that screen's root coordinates, device pixels.
    QRect rect;
    bool primary = false;
    // The monitor's name (an output's monitor carries the output's name).
    QString name;
    // The EDID of the monitor's first output; zeros when it has none.
    std::array<quint8, 128> edid{};
};

// The active displays: the default X screen first, then the others in order; on each screen the
// primary monitor first, the others in the server's order. Empty without a server.
QVector<ZLauncherXDisplay> readXDisplays();
