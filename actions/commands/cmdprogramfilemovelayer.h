#pragma once

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;
class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Moves a file item into another layer; message 1263 tells (item, layer it left).
class ZV_EXPORT MoveLayer : public ZCMD::ZCommandAction
{
    ZV_COMMAND(MoveLayer, 504)

public:
    MoveLayer(ZProgramFileItemBase *file, ZProgramLayerItem *layer);
    explicit MoveLayer(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &MoveLayer::m_file), ZCMD::target(1, &MoveLayer::m_layer));
    }
    // Nothing without a file item; 1263 also when the move changes nothing.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
