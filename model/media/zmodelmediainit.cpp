#include "model/media/zmodelmediainit.h"

void initModelMedia()
{
    registerFileKinds();
    registerNdiKind();
    registerSpoutKind();
    registerEntranceKind();
    registerEffectKind();
}
