// The tools library's entrances: the type label of each tool's tile takes the kind's own small icon.

#include <gtest/gtest.h>

#include <QPixmap>

#include "apps/launcher/zlauncherentrances.h"

namespace mainwindowtest {

TEST(EntranceIcons, EveryToolWithAnIconOfItsOwnShowsThatSmallIcon)
{
    // The nine tools: clocks, timers, table, weather, prize draw, art text, box body
    for (int type : {0x800, 0x200000, 0x40000, 0x400000, 0x80000, 0x100000, 0x1000000, 0x8000000, 0x20000000}) {
        const QString path = ZvEntranceIconPath(type);
        const QPixmap icon(path);
        EXPECT_FALSE(icon.isNull()) << std::hex << type << " " << qPrintable(path);
        // The table and the art text have no small icon of their own: their tiles scale the picture
        if (type == 0x80000 || type == 0x8000000)
            continue;
        EXPECT_LE(icon.width(), 20) << std::hex << type << " " << qPrintable(path);
        EXPECT_LE(icon.height(), 20) << std::hex << type << " " << qPrintable(path);
    }
}

} // namespace mainwindowtest
