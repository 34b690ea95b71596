#include "model/rects/zmodelrectsinit.h"

void initModelRects()
{
    installRectFileFinder();
    installOwnerReleaseHook();
}
