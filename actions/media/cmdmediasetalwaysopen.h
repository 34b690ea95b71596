#pragma once

#include "base/core/zcommandaction.h"

class ZCoreSingleCoreMediaItemBase;

namespace CmdImpl {
namespace Media {

// Keeps the single-object item's playback object open (or lets it go), then tells the item's
// views its thumbnail changed.
class ZV_EXPORT SetAlwaysOpen : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetAlwaysOpen, 260)

public:
    SetAlwaysOpen(const QString &guid, bool on);
    explicit SetAlwaysOpen(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &SetAlwaysOpen::m_item), ZCMD::arg(1, &SetAlwaysOpen::m_on));
    }

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

private:
    ZCMD::ZObjectRef<ZCoreSingleCoreMediaItemBase> m_item;
    bool m_on = false;
};

} // namespace Media
} // namespace CmdImpl
