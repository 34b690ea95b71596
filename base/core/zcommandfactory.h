#pragma once

#include <QList>
#include <QMap>
#include <functional>

#include "base/core/zcommandbase.h"

namespace ZCMD {

using CommandFactory = std::function<ZCommandPtr(const ZDataPack &)>;

// Type id -> factory; filled during static initialisation, only read afterwards.
ZV_EXPORT QMap<int, CommandFactory> &commandFactories();
// The command of that type built from the pack; null for an unregistered id. Never inserts.
ZV_EXPORT ZCommandPtr createCommand(int type, const ZDataPack &pack);
// Adds the factory under a free type id and returns true; a taken id is refused (the first
// factory stays, the id is noted in refusedCommandTypes() and a warning is logged).
ZV_EXPORT bool registerCommandFactory(int type, CommandFactory factory);
// The type ids a second registration asked for, in the order they were refused.
ZV_EXPORT QList<int> refusedCommandTypes();

// Registers one class at static initialisation: ZCommandRegistration<Cls> reg(Cls::TypeId);
template <class T>
struct ZCommandRegistration
{
    explicit ZCommandRegistration(int type)
        : accepted(registerCommandFactory(
              type, [](const ZDataPack &pack) -> ZCommandPtr { return ZCommandPtr(new T(pack)); }))
    {
    }
    // False when another class held the type id already
    const bool accepted;
};

} // namespace ZCMD
