#pragma once

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;
class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Moves a file item into another layer; message 1263 tells (item, layer it left).
class ZV_EXPORT MoveLayer : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 504;
    int type() const override { return TypeId; }

    MoveLayer(ZProgramFileItemBase *file, ZProgramLayerItem *layer);
    explicit MoveLayer(const ZDataPack &pack);
    // Nothing without a file item; 1263 also when the move changes nothing.
    void redo() override;

private:
    ZProgramLayerItem *m_layer = nullptr;
    ZProgramFileItemBase *m_file = nullptr;
};

} // namespace ProgramFile
} // namespace CmdImpl
