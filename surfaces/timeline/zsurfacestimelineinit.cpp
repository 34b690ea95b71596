#include "surfaces/timeline/zsurfacestimelineinit.h"

void initSurfacesTimeline()
{
    registerTimeEffectKinds();
    installFileTimeEffectHooks();
    installTimeLineMaker();
    installTimeLineMenuHooksPart();
}
