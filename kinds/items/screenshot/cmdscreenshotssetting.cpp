#include "kinds/items/screenshot/cmdscreenshotssetting.h"

#include "base/core/zdatapack.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"

namespace CmdImpl {
namespace Media {

ScreenShotsSetting::ScreenShotsSetting(const QString &guid, const st_ScreenShotMediaStru &settings)
    : m_settings(settings), m_guid(guid)
{
    ZDataPack record = writeRecordArg(0);
    m_settings.pack(record);
    writeArg(1, m_guid);
}

ScreenShotsSetting::ScreenShotsSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(0);
    if (record.isValid())
        m_settings.unpack(record);
    readArg(1, m_guid);
}

void ScreenShotsSetting::redo()
{
    auto *capture = dynamic_cast<ZScreenShotMediaItem *>(ZSafeObjectRegistry::instance()->find(m_guid));
    if (!capture)
        return;
    capture->rename(m_settings.name, true);
    capture->applyCapture(m_settings);
}

} // namespace Media
} // namespace CmdImpl
