#include "cmdsoframessetting.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zsoframesmediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<SOFramesSetting> soFramesSettingRegistration(SOFramesSetting::TypeId);
}

SOFramesSetting::SOFramesSetting(ZMediaItemBase *item, const st_SOFramesMediaStru &settings)
    : m_item(dynamic_cast<ZSOFramesMediaItem *>(item)), m_settings(settings)
{
    writeObjectArg(0, item);
    ZDataPack record = writeRecordArg(1);
    m_settings.pack(record);
    addObjectPrecondition(0, m_item);
}

SOFramesSetting::SOFramesSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_settings.unpack(record);
    addObjectPrecondition(0, m_item);
}

void SOFramesSetting::redo()
{
    if (!m_item)
        return;
    m_settings.path = m_item->path();
    m_item->applySettings(m_settings);
    m_item->initMedia();
}

} // namespace Media
} // namespace CmdImpl
