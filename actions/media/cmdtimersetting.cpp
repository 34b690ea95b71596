#include "actions/media/cmdtimersetting.h"


namespace CmdImpl {
namespace Media {

TimerSetting::TimerSetting(ZMediaItemBase *item, const st_CountDownMediaStru &settings, const QString &text)
    : ItemRecordCommand(item, settings, ExtendedFields{}), m_text(text), m_name(settings.name)
{
    writeFields(*this);
}

TimerSetting::TimerSetting(const ZDataPack &pack) : ItemRecordCommand(pack, ExtendedFields{})
{
    readFields(*this);
}

void TimerSetting::redo()
{
    if (m_item)
        m_item->applySettings(m_settings, m_name);
}

} // namespace Media
} // namespace CmdImpl
