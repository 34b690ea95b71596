#pragma once

#include "base/core/zcommandaction.h"

class ZFileMediaItem;
struct st_MediaInfoStru;

namespace CmdImpl {
namespace Media {

// Applies the interlace mode and the HDR-to-SDR switch of a record to the file item of the GUID
// and to the program files that show it; nothing for a GUID that names no file item.
class ZV_EXPORT MediaSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(MediaSetting, 262)

public:
    // Keeps only "interLacedMode" and "bHdrToSdr" of the record.
    MediaSetting(const QString &guid, const st_MediaInfoStru &record);
    explicit MediaSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = MediaSetting;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_item), ZCMD::arg(1, &C::m_interlacedMode),
                               ZCMD::arg(2, &C::m_hdrToSdr));
    }

    void redo() override;

private:
    ZCMD::ZObjectRef<ZFileMediaItem> m_item;
    int m_interlacedMode = 0;
    bool m_hdrToSdr = false;
};

} // namespace Media
} // namespace CmdImpl
