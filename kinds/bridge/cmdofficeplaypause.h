#pragma once

#include "base/core/zcommandaction.h"

class ZPowerPointMediaItem;

namespace CmdImpl {
namespace Media {

// Plays (true) or pauses the slide show of the PowerPoint item of the GUID; nothing for a GUID
// that names no PowerPoint item.
class ZV_EXPORT OfficePlayPause : public ZCMD::ZCommandAction
{
    ZV_COMMAND(OfficePlayPause, 244)

public:
    OfficePlayPause(const QString &guid, bool play);
    explicit OfficePlayPause(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &OfficePlayPause::m_deck), ZCMD::arg(1, &OfficePlayPause::m_play));
    }

    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    ZCMD::ZObjectRef<ZPowerPointMediaItem> m_deck;
    bool m_play = true;
};

} // namespace Media
} // namespace CmdImpl
