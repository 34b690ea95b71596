#pragma once

#include "base/core/zcommandaction.h"

class ZImageMediaItem;

namespace CmdImpl {
namespace Media {

// Optimises one picture for a target size (flag not 0) or switches it back to its own file (flag
// 0). With the ask flag, where it was built, a copy already cached switches at once and otherwise
// the progress dialog runs. A target below 1 x 1 does nothing.
class ZV_EXPORT OptimizeOneImage : public ZCMD::ZCommandAction
{
    ZV_COMMAND(OptimizeOneImage, 257)

public:
    OptimizeOneImage(const QString &guid, int optimise, int width, int height, char ask);
    explicit OptimizeOneImage(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = OptimizeOneImage;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_item), ZCMD::arg(1, &C::m_optimise), ZCMD::arg(2, &C::m_width),
                               ZCMD::arg(3, &C::m_height), ZCMD::argAs<int>(4, &C::m_ask));
    }

    void redo() override;

private:
    ZCMD::ZObjectRef<ZImageMediaItem> m_item;
    int m_optimise = 0;
    int m_width = 0;
    int m_height = 0;
    char m_ask = 0;
};

} // namespace Media
} // namespace CmdImpl
