#pragma once

#include "model/show/st_programlayerinfostru.h"
#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Layer {

// Applies a settings record to a layer.
class ZV_EXPORT Change : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 453;
    int type() const override { return TypeId; }

    Change(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info);
    explicit Change(const ZDataPack &pack);
    ZProgramLayerItem *layer() const { return m_layer; }
    st_ProgramLayerInfoStru info() const { return m_info; }
    // A change received from another host is announced with message 1258 (the layer); a local
    // one is not, its caller already shows it.
    void redo() override;

private:
    ZProgramLayerItem *m_layer = nullptr;
    st_ProgramLayerInfoStru m_info;
};

} // namespace Layer
} // namespace CmdImpl
