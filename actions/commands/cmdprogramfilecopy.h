#pragma once

#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Pastes a copied file item ("file" pack) or time-line control item into a layer under a new GUID.
class ZV_EXPORT Copy : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 502;
    int type() const override { return TypeId; }

    // Gives the content a new "guid" before storing it.
    Copy(ZProgramLayerItem *layer, const ZDataPack &content);
    explicit Copy(const ZDataPack &pack);
    // A control item is announced with message 1268.
    void redo() override;

private:
    ZProgramLayerItem *m_layer = nullptr;
    ZDataPack m_content = ZDataPack::nullPack();
};

} // namespace ProgramFile
} // namespace CmdImpl
