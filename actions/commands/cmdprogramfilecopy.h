#pragma once

#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace ProgramFile {

// Pastes a copied file item ("file" pack) or time-line control item into a layer under a new GUID.
class ZV_EXPORT Copy : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Copy, 502)

public:
    // Gives the content a new "guid" before storing it.
    Copy(ZProgramLayerItem *layer, const ZDataPack &content);
    explicit Copy(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &Copy::m_layer), ZCMD::record(1, &Copy::m_content));
    }
    // A control item is announced with message 1268.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
    ZDataPack m_content = ZDataPack::nullPack();
};

} // namespace ProgramFile
} // namespace CmdImpl
