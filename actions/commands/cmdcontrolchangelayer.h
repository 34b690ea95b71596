#pragma once

#include "base/core/zcommandaction.h"

class ZControlItem;
class ZProgramLayerItem;

namespace CmdImpl {
namespace Control {

// Moves a time-line instruction to another layer; message 1271 carries (instruction, former layer).
class ZV_EXPORT ChangeLayer : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ChangeLayer, 328)

public:
    ChangeLayer(ZControlItem *control, ZProgramLayerItem *layer);
    explicit ChangeLayer(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &ChangeLayer::m_control), ZCMD::target(1, &ChangeLayer::m_layer));
    }
    // A real move also runs a nested ChangeControl; 1271 also when nothing moved.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZControlItem> m_control;
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
};

} // namespace Control
} // namespace CmdImpl
