#include "model/effects/irenderrectfile.h"

#include "base/core/zinstalledhook.h"

namespace {
using RectFileFinderHook = ZInstalledHook<RenderRectFileFinder>;
} // namespace

IRenderRectFile *renderRectFile(ZRenderRectBase *rect)
{
    RenderRectFileFinder finder = RectFileFinderHook::get();
    return rect && finder ? finder(rect) : nullptr;
}

void installRenderRectFileFinder(RenderRectFileFinder finder)
{
    RectFileFinderHook::install(finder);
}
