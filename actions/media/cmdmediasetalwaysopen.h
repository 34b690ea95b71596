#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Keeps the single-object item's playback object open (or lets it go), then tells the item's
// views its thumbnail changed.
class ZV_EXPORT SetAlwaysOpen : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 260;
    int type() const override { return TypeId; }

    SetAlwaysOpen(const QString &guid, bool on);
    explicit SetAlwaysOpen(const ZDataPack &pack);

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

private:
    QString m_guid;
    bool m_on = false;
};

} // namespace Media
} // namespace CmdImpl
