#pragma once

#include <QMap>
#include <functional>

#include "zcommandbase.h"

namespace ZCMD {

using CommandFactory = std::function<ZCommandPtr(const ZDataPack &)>;

// Type id -> factory; filled during static initialisation, only read afterwards.
ZV_EXPORT QMap<int, CommandFactory> &commandFactories();
// The command of that type built from the pack; null for an unregistered id. Never inserts.
ZV_EXPORT ZCommandPtr createCommand(int type, const ZDataPack &pack);

// Registers one class at static initialisation: ZCommandRegistration<Cls> reg(Cls::TypeId);
template <class T>
struct ZCommandRegistration
{
    explicit ZCommandRegistration(int type)
    {
        commandFactories().insert(type, [](const ZDataPack &pack) -> ZCommandPtr { return ZCommandPtr(new T(pack)); });
    }
};

} // namespace ZCMD
