#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Optimises every picture of the library for a target size (nothing below 1 x 1). Where it was
// built: the size becomes the default and the progress dialog runs; rebuilt from the network:
// the optimiser works without a dialog and the default size stays.
class ZV_EXPORT OptimizeAllImage : public ZCMD::ZCommandAction
{
    ZV_COMMAND(OptimizeAllImage, 256)

public:
    OptimizeAllImage(int width, int height);
    explicit OptimizeAllImage(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &OptimizeAllImage::m_width), ZCMD::arg(1, &OptimizeAllImage::m_height));
    }

    void redo() override;

private:
    int m_width = 0;
    int m_height = 0;
};

} // namespace Media
} // namespace CmdImpl
