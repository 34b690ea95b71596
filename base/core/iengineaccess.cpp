#include "base/core/iengineaccess.h"

#include <QFileInfo>
#include <dlfcn.h>

#include "base/core/zinstalledhook.h"

namespace iengineaccess {
using Lookups = ZInstalledHook<EngineAccessLookups>;

// Marks the application library in dladdr's answer.
void anchor()
{
}
} // namespace iengineaccess

IEngineAccess::~IEngineAccess() = default;

IEngineAccess *engineAccess()
{
    auto program = iengineaccess::Lookups::get().program;
    return program ? program() : nullptr;
}

IEngineAccess *activeEngineAccess()
{
    auto active = iengineaccess::Lookups::get().active;
    return active ? active() : nullptr;
}

IVideoPlayerCOM *engineInUse()
{
    IEngineAccess *access = engineAccess();
    return access ? access->engine() : nullptr;
}

QString defaultEngineLibraryPath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&iengineaccess::anchor), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/libReelbox.so");
    return QStringLiteral("libReelbox.so");
}

void installEngineAccess(EngineAccessLookups lookups)
{
    iengineaccess::Lookups::install(lookups);
}
