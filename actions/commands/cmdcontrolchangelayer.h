#pragma once

#include "base/core/zcommandaction.h"

class ZControlItem;
class ZProgramLayerItem;

namespace CmdImpl {
namespace Control {

// Moves a time-line instruction to another layer; message 1271 carries (instruction, former layer).
class ZV_EXPORT ChangeLayer : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 328;
    int type() const override { return TypeId; }

    ChangeLayer(ZControlItem *control, ZProgramLayerItem *layer);
    explicit ChangeLayer(const ZDataPack &pack);
    // A real move also runs a nested ChangeControl; 1271 also when nothing moved.
    void redo() override;

private:
    ZControlItem *m_control = nullptr;
    ZProgramLayerItem *m_layer = nullptr;
};

} // namespace Control
} // namespace CmdImpl
