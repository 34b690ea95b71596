#pragma once

#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Layer {

// Moves a layer to another index of its program; message 1288 carries (layer, index applied).
class ZV_EXPORT Move : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 455;
    int type() const override { return TypeId; }

    Move(ZProgramLayerItem *layer, int index);
    explicit Move(const ZDataPack &pack);
    // The index is clamped to the program's layers (negative: first, past the end: last).
    void redo() override;

private:
    ZProgramLayerItem *m_layer = nullptr;
    int m_index = 0;
};

} // namespace Layer
} // namespace CmdImpl
