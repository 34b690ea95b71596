#include "zcommandfactory.h"

namespace ZCMD {

QMap<int, CommandFactory> &commandFactories()
{
    static QMap<int, CommandFactory> factories;
    return factories;
}

ZCommandPtr createCommand(int type, const ZDataPack &pack)
{
    const QMap<int, CommandFactory> &factories = commandFactories();
    const auto it = factories.constFind(type);
    if (it == factories.cend())
        return ZCommandPtr();
    return it.value()(pack);
}

} // namespace ZCMD
