#pragma once

#include "base/core/zcommandaction.h"

struct st_MediaInfoStru;

namespace CmdImpl {
namespace Media {

// Applies the interlace mode and the HDR-to-SDR switch of a record to the file item of the GUID
// and to the program files that show it; nothing for a GUID that names no file item.
class ZV_EXPORT MediaSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 262;
    int type() const override { return TypeId; }

    // Keeps only "interLacedMode" and "bHdrToSdr" of the record.
    MediaSetting(const QString &guid, const st_MediaInfoStru &record);
    explicit MediaSetting(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
    int m_interlacedMode = 0;
    bool m_hdrToSdr = false;
};

} // namespace Media
} // namespace CmdImpl
