#include "cmdsubtitlesetting.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zmsgengine.h"
#include "zsubtitlemediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<SubtitleSetting> subtitleSettingRegistration(SubtitleSetting::TypeId);
}

SubtitleSetting::SubtitleSetting(ZMediaItemBase *item, const st_SubtitleMediaStru &settings)
    : m_item(dynamic_cast<ZSubtitleMediaItem *>(item)), m_settings(settings)
{
    writeObjectArg(0, item);
    ZDataPack record = writeRecordArg(1);
    m_settings.pack(record);
    addObjectPrecondition(0, m_item);
}

SubtitleSetting::SubtitleSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_settings.unpack(record);
    addObjectPrecondition(0, m_item);
}

void SubtitleSetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
    ZMsgEngine::instance()->postDataFrom(m_item, 1605, m_item, false);
}

} // namespace Media
} // namespace CmdImpl
