#include "base/core/zcommandfactory.h"

#include <QtGlobal>

namespace ZCMD {

QMap<int, CommandFactory> &commandFactories()
{
    static QMap<int, CommandFactory> factories;
    return factories;
}

static QList<int> &refusedTypes()
{
    static QList<int> refused;
    return refused;
}

bool registerCommandFactory(int type, CommandFactory factory)
{
    QMap<int, CommandFactory> &factories = commandFactories();
    if (factories.contains(type)) {
        refusedTypes().append(type);
        qWarning("Command type id %d is registered twice; the second class is refused", type);
        return false;
    }
    factories.insert(type, std::move(factory));
    return true;
}

QList<int> refusedCommandTypes()
{
    return refusedTypes();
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
