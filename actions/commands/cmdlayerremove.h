#pragma once

#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Layer {

// Removes a layer from its program; the program's last layer stays.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 452;
    int type() const override { return TypeId; }

    explicit Remove(ZProgramLayerItem *layer);
    explicit Remove(const ZDataPack &pack);
    // Unregisters the layer first, so queued commands on it no longer find it.
    void redo() override;

private:
    ZProgramLayerItem *m_layer = nullptr;
};

} // namespace Layer
} // namespace CmdImpl
