#include "zswitchdetector.h"

ZSwitchDetector::ZSwitchDetector()
{
    autoRelease = true;
}
