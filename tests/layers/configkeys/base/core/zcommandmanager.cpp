#include "base/core/zcommandmanager.h"

namespace ZCMD {

bool ZCommandManager::acceptsFrom(int attributes, int ownRole)
{
    switch (ownRole) {
    case 4:
        return (attributes & ToBackup) != 0;
    case 8:
        return (attributes & ToSlave) != 0;
    case 16:
        return (attributes & ToDisplay) != 0;
    default:
        return false;
    }
}

} // namespace ZCMD
