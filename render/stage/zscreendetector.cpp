#include "zscreendetector.h"

ZScreenDetector::ZScreenDetector()
{
    autoRelease = true;
}
