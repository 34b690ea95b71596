#include "zglobalinitializer.h"

ZGlobalInitializer::ZGlobalInitializer()
{
    autoRelease = true;
}
