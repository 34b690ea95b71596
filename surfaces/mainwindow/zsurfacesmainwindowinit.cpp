#include "surfaces/mainwindow/zsurfacesmainwindowinit.h"

void initSurfacesMainWindow()
{
    installShortcutKeysPart();
}
