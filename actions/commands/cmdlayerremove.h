#pragma once

#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Layer {

// Removes a layer from its program; the program's last layer stays.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Remove, 452)

public:
    explicit Remove(ZProgramLayerItem *layer);
    explicit Remove(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::target(0, &Remove::m_layer)); }
    // Unregisters the layer first, so queued commands on it no longer find it.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
};

} // namespace Layer
} // namespace CmdImpl
