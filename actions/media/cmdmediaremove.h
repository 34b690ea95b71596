#pragma once

#include "base/core/zcommandaction.h"

class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Takes the item of the GUID out of the library; the manager refuses an item in use.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Remove, 254)

public:
    explicit Remove(const QString &itemGuid);

    explicit Remove(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &Remove::m_item)); }

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    ZCMD::ZObjectRef<ZMediaItemBase> m_item;
};

} // namespace Media
} // namespace CmdImpl
