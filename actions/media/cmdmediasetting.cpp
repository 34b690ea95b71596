#include "actions/media/cmdmediasetting.h"

#include "model/media/st_mediainfostru.h"
#include "model/media/zfilemediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

MediaSetting::MediaSetting(const QString &guid, const st_MediaInfoStru &record)
    : m_guid(guid), m_interlacedMode(record.interLacedMode), m_hdrToSdr(record.bHdrToSdr)
{
    writeArg(0, m_guid);
    writeArg(1, m_interlacedMode);
    writeArg(2, m_hdrToSdr);
}

MediaSetting::MediaSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(1, m_interlacedMode);
    readArg(2, m_hdrToSdr);
}

void MediaSetting::redo()
{
    auto *item = dynamic_cast<ZFileMediaItem *>(ZSafeObjectRegistry::instance()->find(m_guid));
    if (!item)
        return;
    item->setInterlacedMode(m_interlacedMode);
    item->setHdrToSdr(m_hdrToSdr);
}

} // namespace Media
} // namespace CmdImpl
