#pragma once

#include "zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Keeps the single-object item's playback object open (or lets it go).
class ZV_EXPORT SetAlwaysOpen : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 260;
    int type() const override { return TypeId; }

    SetAlwaysOpen(const QString &guid, bool on);
    explicit SetAlwaysOpen(const ZDataPack &pack);

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
