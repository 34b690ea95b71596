#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Optimises every picture of the library for a target size (nothing below 1 x 1). Where it was
// built: the size becomes the default and the progress dialog runs; rebuilt from the network:
// the optimiser works without a dialog and the default size stays.
class ZV_EXPORT OptimizeAllImage : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 256;
    int type() const override { return TypeId; }

    OptimizeAllImage(int width, int height);
    explicit OptimizeAllImage(const ZDataPack &pack);

    void redo() override;

private:
    int m_width = 0;
    int m_height = 0;
};

} // namespace Media
} // namespace CmdImpl
