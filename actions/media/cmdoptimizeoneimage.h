#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Optimises one picture for a target size (flag not 0) or switches it back to its own file (flag
// 0). With the ask flag, where it was built, a copy already cached switches at once and otherwise
// the progress dialog runs. A target below 1 x 1 does nothing.
class ZV_EXPORT OptimizeOneImage : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 257;
    int type() const override { return TypeId; }

    OptimizeOneImage(const QString &guid, int optimise, int width, int height, char ask);
    explicit OptimizeOneImage(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
    int m_optimise = 0;
    int m_width = 0;
    int m_height = 0;
    char m_ask = 0;
};

} // namespace Media
} // namespace CmdImpl
