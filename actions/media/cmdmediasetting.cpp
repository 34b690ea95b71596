#include "actions/media/cmdmediasetting.h"

#include "model/media/st_mediainfostru.h"
#include "model/media/zfilemediaitem.h"

namespace CmdImpl {
namespace Media {

MediaSetting::MediaSetting(const QString &guid, const st_MediaInfoStru &record)
    : m_item(ZCMD::ZObjectRef<ZFileMediaItem>::fromGuid(guid)), m_interlacedMode(record.interLacedMode),
      m_hdrToSdr(record.bHdrToSdr)
{
    writeFields(*this);
}

MediaSetting::MediaSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void MediaSetting::redo()
{
    ZFileMediaItem *item = m_item;
    if (!item)
        return;
    item->setInterlacedMode(m_interlacedMode);
    item->setHdrToSdr(m_hdrToSdr);
}

} // namespace Media
} // namespace CmdImpl
