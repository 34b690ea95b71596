#include "model/rects/zcuteffector.h"

bool ZCutEffector::process(qint64, RenderNotifyParams &)
{
    return false;
}
