#include "surfaces/shell/zsurfacesshellinit.h"

void initSurfacesShell()
{
    installShortcutKeysPart();
}
