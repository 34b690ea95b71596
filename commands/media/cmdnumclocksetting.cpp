#include "cmdnumclocksetting.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zclockmediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<NumClockSetting> numclocksettingRegistration(NumClockSetting::TypeId);
}

NumClockSetting::NumClockSetting(ZMediaItemBase *item, const st_ClockMediaStru &settings)
    : m_item(dynamic_cast<ZClockMediaItem *>(item)), m_settings(settings)
{
    writeObjectArg(0, item);
    ZDataPack record = writeRecordArg(1);
    m_settings.pack(record);
    addObjectPrecondition(0, m_item);
}

NumClockSetting::NumClockSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_settings.unpack(record);
    addObjectPrecondition(0, m_item);
}

void NumClockSetting::redo()
{
    if (m_item)
        m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
