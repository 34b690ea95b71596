#pragma once

#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Layer {

// Moves a layer to another index of its program; message 1288 carries (layer, index applied).
class ZV_EXPORT Move : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Move, 455)

public:
    Move(ZProgramLayerItem *layer, int index);
    explicit Move(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::target(0, &Move::m_layer), ZCMD::arg(1, &Move::m_index)); }

    // The index is clamped to the program's layers (negative: first, past the end: last).
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
    int m_index = 0;
};

} // namespace Layer
} // namespace CmdImpl
