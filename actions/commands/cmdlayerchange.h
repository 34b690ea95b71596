#pragma once

#include "model/show/st_programlayerinfostru.h"
#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Layer {

// Applies a settings record to a layer.
class ZV_EXPORT Change : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Change, 453)

public:
    Change(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info);
    explicit Change(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &Change::m_layer), ZCMD::record(1, &Change::m_info));
    }
    ZProgramLayerItem *layer() const;
    st_ProgramLayerInfoStru info() const { return m_info; }
    // A change received from another host is announced with message 1258 (the layer); a local
    // one is not, its caller already shows it.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
    st_ProgramLayerInfoStru m_info;
};

} // namespace Layer
} // namespace CmdImpl
