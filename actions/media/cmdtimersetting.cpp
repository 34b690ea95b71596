#include "actions/media/cmdtimersetting.h"


namespace CmdImpl {
namespace Media {

TimerSetting::TimerSetting(ZMediaItemBase *item, const st_CountDownMediaStru &settings, const QString &text)
    : ItemRecordCommand(item, settings), m_text(text)
{
    writeArg(2, m_text);
}

TimerSetting::TimerSetting(const ZDataPack &pack) : ItemRecordCommand(pack)
{
    readArg(2, m_text);
}

void TimerSetting::redo()
{
    if (m_item)
        m_item->setSettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
