#include "model/media/imediaoutputs.h"

#include <memory>

#include "base/core/zinstalledhook.h"

IZorvaneRenderItem *IMediaOutputs::renderItem(ZRenderRectBase *) const
{
    return nullptr;
}

bool IMediaOutputs::keyPictureSource(ZProgramFileItemBase *, ZKeyPictureSource *) const
{
    return false;
}

QList<PointRect> IMediaOutputs::localScreenRegions() const
{
    return {};
}

namespace {
using MediaOutputsHook = ZInstalledHook<std::unique_ptr<IMediaOutputs>>;
} // namespace

IMediaOutputs *mediaOutputs()
{
    return MediaOutputsHook::object();
}

void installMediaOutputs(IMediaOutputs *outputs)
{
    MediaOutputsHook::install(std::unique_ptr<IMediaOutputs>(outputs));
}
