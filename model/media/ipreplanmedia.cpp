#include "model/media/ipreplanmedia.h"

#include "base/core/zinstalledhook.h"

ZMediaItemBase *IPrePlanLibrary::makePrePlan(ZMediaGroup *, const st_PreplanMediaStru &, int)
{
    return nullptr;
}

void IPrePlanLibrary::unregisterShortcut(const QString &) {}

void IPrePlanLibrary::clearCache(int) {}

ZDataPack IPrePlanLibrary::makeProgramPack(const QString &, const QString &, const QStringList &)
{
    return ZDataPack::nullPack();
}

namespace {
using PrePlanLibraryHook = ZInstalledHook<std::unique_ptr<IPrePlanLibrary>>;
} // namespace

IPrePlanLibrary *prePlanLibrary()
{
    return PrePlanLibraryHook::object();
}

void installPrePlanLibrary(IPrePlanLibrary *library)
{
    PrePlanLibraryHook::install(std::unique_ptr<IPrePlanLibrary>(library));
}
