#include "cmdtimersetting.h"

#include "zcommandfactory.h"
#include "zcountdownmediaitem.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<TimerSetting> timerSettingRegistration(TimerSetting::TypeId);
}

TimerSetting::TimerSetting(ZMediaItemBase *item, const st_CountDownMediaStru &settings, const QString &text)
    : m_item(dynamic_cast<ZCountDownMediaItem *>(item)), m_settings(settings), m_text(text)
{
    writeObjectArg(0, item);
    ZDataPack record = writeRecordArg(1);
    m_settings.pack(record);
    writeArg(2, m_text);
    addObjectPrecondition(0, m_item);
}

TimerSetting::TimerSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_settings.unpack(record);
    readArg(2, m_text);
    addObjectPrecondition(0, m_item);
}

void TimerSetting::redo()
{
    if (m_item)
        m_item->setSettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
