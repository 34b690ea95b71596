#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Canvas {

// Sets the canvas preview mode ("CanvasPreviewMode") and re-applies it to every file item of the
// real stage's programs, then of the pre-edit stage's.
class ZV_EXPORT SetPreviewMode : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetPreviewMode, 606)

public:
    explicit SetPreviewMode(int mode);
    explicit SetPreviewMode(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &SetPreviewMode::m_mode)); }

    void redo() override;

protected:
    int attributes() const override { return 0x21; }

private:
    int m_mode = 0;
};

} // namespace Canvas
} // namespace CmdImpl
