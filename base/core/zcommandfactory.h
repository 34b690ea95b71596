#pragma once

#include <QList>
#include <QMap>
#include <functional>

#include "base/core/zcommandbase.h"

namespace ZCMD {

using CommandFactory = std::function<ZCommandPtr(const ZDataPack &)>;

// Type id -> factory; filled by the areas' init functions at start-up, only read afterwards.
ZV_EXPORT QMap<int, CommandFactory> &commandFactories();
// The command of that type built from the pack; null for an unregistered id. Never inserts.
ZV_EXPORT ZCommandPtr createCommand(int type, const ZDataPack &pack);
// Adds the factory under a free type id and returns true; a taken id is refused (the first
// factory stays, the id is noted in refusedCommandTypes() and a warning is logged).
ZV_EXPORT bool registerCommandFactory(int type, CommandFactory factory);
// The type ids a second registration asked for, in the order they were refused.
ZV_EXPORT QList<int> refusedCommandTypes();

// Registers the factory of one class, which builds it from its pack; false when another class
// held the type id already. The areas' init functions call it: registerCommandClass<Cls>(Cls::TypeId).
template <class T>
bool registerCommandClass(int type)
{
    return registerCommandFactory(type, [](const ZDataPack &pack) -> ZCommandPtr { return ZCommandPtr(new T(pack)); });
}

// The same as an object, for tests that register a probe class: ZCommandRegistration<Cls> reg(Cls::TypeId);
template <class T>
struct ZCommandRegistration
{
    explicit ZCommandRegistration(int type)
        : accepted(registerCommandClass<T>(type))
    {
    }
    // False when another class held the type id already
    const bool accepted;
};

} // namespace ZCMD
