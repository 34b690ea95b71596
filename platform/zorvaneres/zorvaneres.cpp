#include "zorvaneres.h"

#include <QtGlobal>

static void zorvaneResInitOnce()
{
    Q_INIT_RESOURCE(zorvaneres);
}

void ZorvaneRes::init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    zorvaneResInitOnce();
}
